#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "engine/core/Log.h"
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

namespace {
// Straight ARGB8888 to premultiplied, rounding down as SDL's blitters do when they blend.
uint32_t Premultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    auto scale = [a](uint32_t c) { return ((c * a + 1) * 257) >> 16; };
    return (a << 24) | (scale((argb >> 16) & 0xFF) << 16) | (scale((argb >> 8) & 0xFF) << 8) | scale(argb & 0xFF);
}

struct Scan {
    bool opaque = true;
    std::vector<uint32_t> pixels;  // filled only when asked for
};

// Whether every pixel is fully opaque (so that drawing it untinted needs no blending), and
// optionally the premultiplied copy the offscreen rasteriser samples.
Scan ScanSurface(SDL_Surface* surface, bool keepPixels) {
    Scan scan;
    if (!keepPixels && !surface->format->Amask && !surface->format->palette) return scan;
    std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb || SDL_LockSurface(argb.get()) != 0) {
        Log::Error("Cannot read the pixels of a {}x{} image: {}", surface->w, surface->h, SDL_GetError());
        scan.opaque = false;
        return scan;
    }
    if (keepPixels) scan.pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    uint32_t alphaAnd = 0xFF;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        uint32_t* out = keepPixels ? scan.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(argb->w) : nullptr;
        for (int x = 0; x < argb->w; ++x) {
            alphaAnd &= row[x] >> 24;
            if (out) out[x] = Premultiply(row[x]);
        }
        if (!out && alphaAnd != 0xFF) break;
    }
    SDL_UnlockSurface(argb.get());
    scan.opaque = alphaAnd == 0xFF;
    return scan;
}

std::shared_ptr<Texture> Make(SDL_Surface* surface, std::string name) {
    Renderer* renderer = Renderer::Active();
    if (!renderer || !renderer->sdl()) {
        Log::Error("Cannot make texture \"{}\": no renderer", name);
        return nullptr;
    }
    std::unique_ptr<SDL_Texture, SdlTextureDeleter> tex(SDL_CreateTextureFromSurface(renderer->sdl(), surface));
    if (!tex) {
        Log::Error("Cannot make texture \"{}\": {}", name, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    auto out = std::make_shared<Texture>(std::move(tex), surface->w, surface->h, renderer->life(), std::move(name));
    // Offscreen frames are drawn on the CPU, straight from a copy of the pixels.
    Scan scan = ScanSurface(surface, renderer->headless());
    out->SetOpaque(scan.opaque);
    out->SetPixels(std::move(scan.pixels));
    return out;
}
}  // namespace

std::shared_ptr<Texture> Texture::Load(const std::string& file) {
    std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> surface(IMG_Load(file.c_str()));
    if (!surface) {
        Log::Error("Cannot load image \"{}\": {}", file, IMG_GetError());
        return nullptr;
    }
    return Make(surface.get(), file);
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
    if (!surface) {
        Log::Error("Cannot make a texture from a null surface");
        return nullptr;
    }
    return Make(surface, "surface");
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color) {
    if (width <= 0 || height <= 0) {
        Log::Error("Bad solid texture size {}x{}", width, height);
        return nullptr;
    }
    std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        Log::Error("Cannot make a {}x{} surface: {}", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(surface.get(), nullptr,
                 SDL_MapRGBA(surface->format, color.r8(), color.g8(), color.b8(), color.a8()));
    return Make(surface.get(), "solid");
}

}  // namespace engine
