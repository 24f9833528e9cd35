#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/render/Premultiply.h"
#include "engine/render/QoiDecoder.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlHandles.h"

namespace engine {

Texture::Texture(std::unique_ptr<SDL_Texture, SdlTextureDeleter> texture, int width, int height,
                 std::weak_ptr<void> rendererLife, std::string name)
    : texture_(std::move(texture)), width_(width), height_(height), rendererLife_(std::move(rendererLife)),
      name_(std::move(name)) {}

Texture::~Texture() {
    // A destroyed renderer already freed its textures.
    if (rendererLife_.expired()) (void)texture_.release();
}

SDL_Texture* Texture::sdl() const { return rendererLife_.expired() ? nullptr : texture_.get(); }

void Texture::SetPixels(std::vector<uint32_t> premultipliedArgb) {
    auto owner = std::make_shared<std::vector<uint32_t>>(std::move(premultipliedArgb));
    const size_t count = owner->size();
    SetPixels(std::shared_ptr<const uint32_t[]>(owner, owner->data()), count);
}

void Texture::SetPixels(std::shared_ptr<const uint32_t[]> premultipliedArgb, size_t count) {
    // Only ever counts up, so that an id is never handed out twice; its value means nothing.
    static std::atomic<uint64_t> lastContentId{0};
    pixels_ = std::move(premultipliedArgb);
    pixelCount_ = pixels_ ? count : 0;
    contentId_ = lastContentId.fetch_add(1, std::memory_order_relaxed) + 1;
}

namespace {
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// Where the 8-bit channels sit in a pixel read as one native word (alpha 255 when there is none).
struct Channels {
    int bytes = 0;  // 3 or 4; 0 when the surface needs SDL to convert it first
    uint32_t r = 0, g = 0, b = 0, a = 0;
    bool hasAlpha = false;
};

// Plain 8-bit-per-channel pixels that can be read in place. Palettes, colour keys, packed
// 16-bit or 10-bit formats are left to SDL's converter, which already handles them right.
Channels ReadableChannels(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    Channels c;
    if (f->palette || SDL_HasColorKey(surface) || f->Rloss || f->Gloss || f->Bloss) return c;
    if (f->BytesPerPixel == 4 && (!f->Amask || !f->Aloss)) {
        c.bytes = 4;
    } else if (f->BytesPerPixel == 3 && !f->Amask && SDL_BYTEORDER == SDL_LIL_ENDIAN) {
        c.bytes = 3;  // three bytes gathered low byte first, which is how their masks read here
    } else {
        return c;
    }
    c.r = f->Rshift;
    c.g = f->Gshift;
    c.b = f->Bshift;
    c.a = f->Ashift;
    c.hasAlpha = f->Amask != 0;
    return c;
}

// Locks what must be locked to read its pixels, for as long as it lives.
class SurfaceRead {
public:
    explicit SurfaceRead(SDL_Surface* s) : surface_(s), ok_(SDL_LockSurface(s) == 0) {}
    ~SurfaceRead() {
        if (ok_) SDL_UnlockSurface(surface_);
    }
    SurfaceRead(const SurfaceRead&) = delete;
    SurfaceRead& operator=(const SurfaceRead&) = delete;
    bool ok() const { return ok_; }

private:
    SDL_Surface* surface_;
    bool ok_;
};

// One row of 4-byte pixels into premultiplied ARGB; returns the AND of their alphas. Fixed
// layouts are spelt out so that the compiler sees constant shifts.
template <uint32_t R, uint32_t G, uint32_t B, uint32_t A>
uint32_t ConvertRow4(const uint32_t* src, uint32_t* dst, int width) {
    uint32_t alphaAnd = 0xFF;
    for (int x = 0; x < width; ++x) {
        const uint32_t p = src[x];
        const uint32_t a = (p >> A) & 0xFF;
        alphaAnd &= a;
        dst[x] = Premultiply(a, (p >> R) & 0xFF, (p >> G) & 0xFF, (p >> B) & 0xFF);
    }
    return alphaAnd;
}

uint32_t ConvertRow(const uint8_t* src, uint32_t* dst, int width, const Channels& c) {
    if (c.bytes == 4 && c.hasAlpha) {
        const auto* in = reinterpret_cast<const uint32_t*>(src);
        if (c.r == 0 && c.g == 8 && c.b == 16 && c.a == 24) return ConvertRow4<0, 8, 16, 24>(in, dst, width);
        if (c.r == 16 && c.g == 8 && c.b == 0 && c.a == 24) return ConvertRow4<16, 8, 0, 24>(in, dst, width);
    }
    uint32_t alphaAnd = 0xFF;
    for (int x = 0; x < width; ++x) {
        uint32_t p;
        if (c.bytes == 4) {
            p = reinterpret_cast<const uint32_t*>(src)[x];
        } else {
            const uint8_t* q = src + x * 3;
            p = static_cast<uint32_t>(q[0]) | static_cast<uint32_t>(q[1]) << 8 | static_cast<uint32_t>(q[2]) << 16;
        }
        const uint32_t a = c.hasAlpha ? (p >> c.a) & 0xFF : 0xFF;
        alphaAnd &= a;
        dst[x] = Premultiply(a, (p >> c.r) & 0xFF, (p >> c.g) & 0xFF, (p >> c.b) & 0xFF);
    }
    return alphaAnd;
}

// Every row into dst (width per row), which may be the surface's own memory when its rows are
// packed 4-byte pixels: each pixel is read before it is overwritten. True when all are opaque.
bool ConvertPixels(SDL_Surface* s, const Channels& c, uint32_t* dst) {
    const auto* base = static_cast<const uint8_t*>(s->pixels);
    uint32_t alphaAnd = 0xFF;
    for (int y = 0; y < s->h; ++y)
        alphaAnd &= ConvertRow(base + static_cast<ptrdiff_t>(y) * s->pitch,
                               dst + static_cast<size_t>(y) * static_cast<size_t>(s->w), s->w, c);
    return alphaAnd == 0xFF;
}

bool Packed4(SDL_Surface* s, const Channels& c) {
    return c.bytes == 4 && s->pitch == s->w * 4 && !SDL_MUSTLOCK(s) && s->pixels;
}

struct Scan {
    bool opaque = false;
    std::shared_ptr<const uint32_t[]> pixels;  // null when they could not be read
};

// The premultiplied copy the offscreen rasteriser samples, made in one pass that also finds
// whether any pixel is translucent. A surface handed over (owned) is converted where it lies
// and kept as the store, so the large pages of an atlas are neither copied nor zero-filled.
Scan ReadPixels(SDL_Surface* surface, SurfacePtr owned) {
    Scan scan;
    Channels c = ReadableChannels(surface);
    if (!c.bytes) {
        owned.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!owned) {
            Log::Error("Cannot read the pixels of a {}x{} image: {}", surface->w, surface->h, SDL_GetError());
            return scan;
        }
        surface = owned.get();
        c = ReadableChannels(surface);
    }
    if (owned && owned.get() == surface && Packed4(surface, c)) {
        auto* store = static_cast<uint32_t*>(surface->pixels);
        scan.opaque = ConvertPixels(surface, c, store);
        // The surface's memory now holds ARGB whatever its format says; it is only ever read
        // through the texture from here on.
        std::shared_ptr<SDL_Surface> keeper(owned.release(), SdlSurfaceDeleter{});
        scan.pixels = std::shared_ptr<const uint32_t[]>(keeper, store);
        return scan;
    }
    SurfaceRead lock(surface);
    if (!lock.ok() || !c.bytes) {
        Log::Error("Cannot read the pixels of a {}x{} image: {}", surface->w, surface->h, SDL_GetError());
        return scan;
    }
    // Written in full below, so no time goes on zero-filling it first.
    auto store = std::make_unique_for_overwrite<uint32_t[]>(static_cast<size_t>(surface->w) *
                                                            static_cast<size_t>(surface->h));
    scan.opaque = ConvertPixels(surface, c, store.get());
    scan.pixels = std::shared_ptr<const uint32_t[]>(std::move(store));
    return scan;
}

// Whether every pixel is fully opaque, read from the alpha bytes where they lie; only formats
// SDL must unpack are converted to find out.
bool ReadOpaque(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    if (!f->Amask && !f->palette) return true;
    const Channels c = ReadableChannels(surface);
    if (c.bytes == 4) {
        SurfaceRead lock(surface);
        if (!lock.ok()) {
            Log::Error("Cannot read the pixels of a {}x{} image: {}", surface->w, surface->h, SDL_GetError());
            return false;
        }
        const uint32_t mask = f->Amask;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                static_cast<ptrdiff_t>(y) * surface->pitch);
            for (int x = 0; x < surface->w; ++x)
                if ((row[x] & mask) != mask) return false;
        }
        return true;
    }
    return ReadPixels(surface, nullptr).opaque;
}

// The texture for a window made from its surface, or offscreen around the converted pixels.
std::shared_ptr<Texture> Create(std::string name, int width, int height, bool opaque, SDL_Surface* forWindow,
                                std::shared_ptr<const uint32_t[]> pixels) {
    Renderer* renderer = Renderer::Active();
    if (!renderer || !renderer->sdl()) {
        Log::Error("Cannot make texture \"{}\": no renderer", name);
        return nullptr;
    }
    // Offscreen frames are drawn on the CPU, straight from the converted pixels: SDL only
    // holds a 1x1 stand-in that ties the texture to its renderer.
    const bool offscreen = renderer->headless();
    if (offscreen ? !pixels : !forWindow) {
        Log::Error("Cannot make texture \"{}\": it was decoded for {}", name, offscreen ? "a window" : "offscreen");
        return nullptr;
    }
    std::unique_ptr<SDL_Texture, SdlTextureDeleter> tex(
        offscreen ? SDL_CreateTexture(renderer->sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1)
                  : SDL_CreateTextureFromSurface(renderer->sdl(), forWindow));
    if (!tex) {
        Log::Error("Cannot make texture \"{}\": {}", name, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    auto out = std::make_shared<Texture>(std::move(tex), width, height, renderer->life(), std::move(name));
    out->SetOpaque(opaque);
    if (offscreen) out->SetPixels(std::move(pixels), static_cast<size_t>(width) * static_cast<size_t>(height));
    return out;
}

// owned, when given, is the same surface handed over for its memory to be reused.
std::shared_ptr<Texture> Make(SDL_Surface* surface, SurfacePtr owned, std::string name) {
    if (!Texture::OffscreenNow()) return Create(std::move(name), surface->w, surface->h, ReadOpaque(surface), surface, {});
    Scan scan = ReadPixels(surface, std::move(owned));
    if (!scan.pixels) return nullptr;  // logged
    return Create(std::move(name), surface->w, surface->h, scan.opaque, nullptr, std::move(scan.pixels));
}

// Page images run to tens of megabytes; this only stops a runaway file.
constexpr size_t kMaxImageFileBytes = size_t{1} << 30;
}  // namespace

Texture::DecodeFor Texture::Target() {
    // SDL2_image sets its loaders up on first use without a lock: do it here, on the
    // renderer's thread, before a decode may run on another.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    const Renderer* renderer = Renderer::Active();
    if (!renderer || !renderer->headless()) return {};
    return {true, renderer->pixelPool()};
}

Texture::Decoded Texture::Decode(const std::string& file, const DecodeFor& target) {
    const bool offscreen = target.offscreen;
    const Files::ReadResult read = Files::ReadFile(file, kMaxImageFileBytes);
    if (!read.ok()) {
        Log::Error("Cannot load image \"{}\": {}", file, read.Describe());
        return {};
    }
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(read.bytes.data()), read.bytes.size());
    if (offscreen && LooksLikeQoi(bytes)) {
        // Straight into the rasteriser's format, in one pass over the pixels.
        std::string error;
        std::optional<PremultipliedImage> image = DecodeQoiPremultiplied(bytes, error, target.pool.get());
        if (!image) {
            Log::Error("Cannot load image \"{}\": {}", file, error);
            return {};
        }
        Decoded out;
        out.name = file;
        out.width = image->width;
        out.height = image->height;
        out.opaque = image->opaque;
        out.pixels = std::move(image->pixels);
        return out;
    }
    SurfacePtr surface(IMG_Load_RW(SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size())), 1));
    if (!surface) {
        Log::Error("Cannot load image \"{}\": {}", file, IMG_GetError());
        return {};
    }
    Decoded out;
    out.name = file;
    out.width = surface->w;
    out.height = surface->h;
    if (!offscreen) {
        out.opaque = ReadOpaque(surface.get());
        out.surface = std::move(surface);
        return out;
    }
    SDL_Surface* raw = surface.get();
    Scan scan = ReadPixels(raw, std::move(surface));
    out.opaque = scan.opaque;
    out.pixels = std::move(scan.pixels);
    return out;
}

std::shared_ptr<Texture> Texture::FromDecoded(Decoded image) {
    if (!image.ok()) return nullptr;  // the decode said why
    return Create(std::move(image.name), image.width, image.height, image.opaque, image.surface.get(),
                  std::move(image.pixels));
}

std::shared_ptr<Texture> Texture::Load(const std::string& file) { return FromDecoded(Decode(file, Target())); }

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
    if (!surface) {
        Log::Error("Cannot make a texture from a null surface");
        return nullptr;
    }
    return Make(surface, nullptr, "surface");
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color) {
    if (width <= 0 || height <= 0) {
        Log::Error("Bad solid texture size {}x{}", width, height);
        return nullptr;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        Log::Error("Cannot make a {}x{} surface: {}", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(surface.get(), nullptr,
                 SDL_MapRGBA(surface->format, color.r8(), color.g8(), color.b8(), color.a8()));
    SDL_Surface* raw = surface.get();
    return Make(raw, std::move(surface), "solid");
}

}  // namespace engine
