/*
 * Carries out draw lists along one of two paths and reads the result back. With a window, commands
 * go to an SDL renderer; headless, or when no window can be had, SoftwareRasterizer draws them
 * into frame_ and SDL supplies only a minimal renderer. frame_.valid() selects the path in Clear,
 * Submit, Present and ReadPixels, and without a renderer_ they return at once. A frame goes
 * through Resize, Submit and Present in that order; ReadPixels copies the picture, which
 * SaveScreenshot writes as a PNG.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/EngineConfig.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {
// Rounds outwards so that partly covered pixels stay in: x 1.7 with width 2 ends at 3.7, giving x0
// = 1, x1 = 4 and a width of 3, where rounding the width alone would give 2.
SDL_Rect ToSdl(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

static_assert(sizeof(Rgba8) == sizeof(SDL_Color), "vertex colours go to SDL as they are");

Renderer::Renderer(int width, int height, bool headless, const std::string& title)
    : width_(width), height_(height), headless_(headless) {
    if (!headless_) {
        video_ = std::make_unique<SdlVideoGuard>();
        if (video_->ok()) {
            // Phone-shaped screens are taller than most monitors: shrink the window to fit,
            // and keep drawing in screen pixels through the logical size.
            int ww = width, wh = height;
            SDL_Rect usable;
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && wh > usable.h * 9 / 10) {
                // With 1000 usable rows the limit is 900, so for a 1080x1920 screen s = 0.46875
                // and the window becomes 506x900.
                const float s = static_cast<float>(usable.h) * 0.9f / static_cast<float>(wh);
                ww = std::max(1, static_cast<int>(static_cast<float>(ww) * s));
                wh = std::max(1, static_cast<int>(static_cast<float>(wh) * s));
            }
            window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                           SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE));
            if (!window_) Log::Error("Cannot create the window: {}", SDL_GetError());
        }
        if (window_) {
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
            if (!renderer_) {
                Log::Warning("No accelerated renderer ({}); using the software one", SDL_GetError());
                renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
            }
            // Sets the logical size for the first time: the window path of Resize compares
            // logicalWidth_ and logicalHeight_, not the width_ and height_ already filled in.
            if (renderer_) Resize(width, height);
        }
        if (!renderer_) {
            Log::Error("Windowed rendering unavailable; drawing offscreen instead");
            window_.reset();
            headless_ = true;
        }
    }
    if (headless_) {
        // The drawing methods give up without a renderer_, so headless mode needs one too; one
        // pixel is enough, because the picture goes to frame_.
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
        if (frame_.Create(width, height) && surface_) renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        if (!renderer_) Log::Error("Cannot create the offscreen renderer: {}", SDL_GetError());
        rasterizer_.SetThreadCount(SoftwareRasterizer::DefaultThreadCount());
    }
    if (renderer_) {
        SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info;
        software_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
}

Renderer::~Renderer() {
    // The SDL renderer frees its textures with it: let the Texture objects know first.
    life_.reset();
    renderer_.reset();
}

Renderer* Renderer::Active() { return LiveInstance<Renderer>::Newest(); }

void Renderer::Resize(int width, int height) {
    if (!renderer_ || width <= 0 || height <= 0) return;
    if (window_) {
        if (width == logicalWidth_ && height == logicalHeight_) return;
        logicalWidth_ = width;
        logicalHeight_ = height;
        width_ = width;
        height_ = height;
        SDL_RenderSetLogicalSize(renderer_.get(), width, height);
        return;
    }
    if (width == width_ && height == height_) return;
    // On failure the old frame and the old sizes stay, still matching each other.
    if (!frame_.Create(width, height)) return;
    width_ = width;
    height_ = height;
}

void Renderer::Clear(Color color) {
    if (!renderer_) return;
    if (frame_.valid()) {
        SoftwareRasterizer::Clear(frame_.target(), color);
        return;
    }
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    SDL_SetRenderDrawColor(renderer_.get(), color.r8(), color.g8(), color.b8(), color.a8());
    SDL_RenderClear(renderer_.get());
}

void Renderer::BlitQuad(SDL_Texture* tex, const Texture* texture, const DrawVertex* q) {
    SDL_Renderer* r = renderer_.get();
    // Corner 1 lies across from corner 0, and corner 3 above or below it, so these two pairs give
    // both extents whichever way the quad runs.
    const float x0 = std::min(q[0].position.x, q[1].position.x), x1 = std::max(q[0].position.x, q[1].position.x);
    const float y0 = std::min(q[0].position.y, q[3].position.y), y1 = std::max(q[0].position.y, q[3].position.y);
    const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    // One colour stands for the whole quad, so its corners must share it.
    const Rgba8 c = q[0].color;
    if (!tex) {
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(r, &dst);
        return;
    }
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    const float u0 = std::min(q[0].uv.x, q[1].uv.x), u1 = std::max(q[0].uv.x, q[1].uv.x);
    const float v0 = std::min(q[0].uv.y, q[3].uv.y), v1 = std::max(q[0].uv.y, q[3].uv.y);
    // Rounded to the nearest texel, as a product such as 15.9999 would truncate to 15; u from 0.25
    // to 0.75 of 64 texels gives x = 16 and w = 32.
    const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                       static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((v1 - v0) * th))};
    // Mirrored when the image runs against the screen direction.
    const bool flipH = (q[0].uv.x > q[1].uv.x) != (q[0].position.x > q[1].position.x);
    // With corner 0 at the bottom and holding the larger v, both comparisons are true and cancel
    // out: no flip.
    const bool flipV = (q[0].uv.y > q[3].uv.y) != (q[0].position.y > q[3].position.y);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    // An opaque texture at full alpha replaces what lies below, so blending would be needless
    // work; alpha 254 still blends.
    const bool blend = !(texture->opaque() && c.a == 255);
    if (!blend) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    if (flip == 0)
        SDL_RenderCopyF(r, tex, &src, &dst);
    else
        SDL_RenderCopyExF(r, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    // The modulation and blend mode belong to the texture and would otherwise carry over to its
    // next draw.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    if (!blend) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

void Renderer::DrawTriangles(SDL_Texture* tex, const DrawList& list, uint32_t first, uint32_t count) {
    if (count == 0) return;
    const DrawVertex* v = list.vertices().data();
    const int stride = static_cast<int>(sizeof(DrawVertex));
    // Indices count from the start of the list's vertices, so the whole vertex array is passed and
    // only the index range is narrowed.
    if (SDL_RenderGeometryRaw(renderer_.get(), tex, &v->position.x, stride,
                              reinterpret_cast<const SDL_Color*>(&v->color), stride, &v->uv.x, stride,
                              static_cast<int>(list.vertices().size()), list.indices().data() + first,
                              static_cast<int>(count), static_cast<int>(sizeof(uint32_t))) != 0)
        Log::Error("Drawing failed: {}", SDL_GetError());
}

void Renderer::Submit(const DrawList& list) {
    if (!renderer_) return;
    if (frame_.valid()) {
        rasterizer_.Draw(list, frame_.target());
        return;
    }
    SDL_Renderer* r = renderer_.get();
    const DrawVertex* verts = list.vertices().data();
    const uint32_t* idx = list.indices().data();
    for (const DrawCommand& cmd : list.commands()) {
        if (cmd.kind == DrawCommand::Kind::Clear) {
            Clear(cmd.clearColor);
            continue;
        }
        if (cmd.indexCount == 0) continue;
        SDL_Texture* tex = nullptr;
        if (cmd.texture) {
            tex = cmd.texture->sdl();
            if (!tex) continue;  // its renderer is gone
        }
        if (cmd.clipped) {
            const SDL_Rect clip = ToSdl(cmd.clip);
            SDL_RenderSetClipRect(r, &clip);
        } else {
            // The clip persists in SDL, so an unclipped command must lift the one before it.
            SDL_RenderSetClipRect(r, nullptr);
        }
        if (!software_) {
            DrawTriangles(tex, list, cmd.firstIndex, cmd.indexCount);
            continue;
        }
        // Software: blit plain quads, send the rest as runs of triangles.
        uint32_t runStart = cmd.firstIndex;
        const uint32_t end = cmd.firstIndex + cmd.indexCount;
        uint32_t i = cmd.firstIndex;
        while (i < end) {
            // Take a triangle, two quads and a triangle, 18 indices: i steps to 3, where indices
            // 0..2 go out and the first quad is blitted; at 9 the run is empty and the second quad
            // is blitted; the last triangle, 15..17, is sent after the loop.
            if (end - i >= 6 && IsPlainQuad(verts, idx + i)) {
                // Goes out before the blit, or triangles listed earlier would cover the quad.
                DrawTriangles(tex, list, runStart, i - runStart);
                // The blit reads four vertices in a row, starting at the quad's first index.
                BlitQuad(tex, cmd.texture, verts + idx[i]);
                i += 6;
                runStart = i;
            } else {
                i += 3;
            }
        }
        DrawTriangles(tex, list, runStart, end - runStart);
    }
    SDL_RenderSetClipRect(r, nullptr);
}

void Renderer::Present() {
    if (!renderer_ || frame_.valid()) return;
    if (window_)
        SDL_RenderPresent(renderer_.get());
    else
        SDL_RenderFlush(renderer_.get());
}

std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> Renderer::ReadPixels() {
    if (!renderer_) return nullptr;
    if (frame_.valid()) {
        std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> copy(
            SDL_ConvertSurfaceFormat(frame_.surface(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!copy) Log::Error("Cannot read back the frame: {}", SDL_GetError());
        return copy;
    }
    int w = width_, h = height_;
    // The output may differ from width_ x height_: a shrunken window can hold 506x900 for a
    // 1080x1920 screen.
    if (window_ && (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0 || w <= 0 || h <= 0)) return nullptr;
    std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> out(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) return nullptr;
    // In a window, read the whole output rather than the logical viewport.
    const bool logical = window_ && logicalWidth_ > 0;
    if (logical) SDL_RenderSetLogicalSize(renderer_.get(), 0, 0);
    const int rc = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch);
    // Put back before rc is checked, so that a failed read does not leave later drawing unscaled.
    if (logical) SDL_RenderSetLogicalSize(renderer_.get(), logicalWidth_, logicalHeight_);
    if (rc != 0) {
        Log::Error("Cannot read back the frame: {}", SDL_GetError());
        return nullptr;
    }
    return out;
}

bool Renderer::SaveScreenshot(const std::string& pngPath) {
    auto pixels = ReadPixels();
    if (!pixels) {
        Log::Error("Screenshot \"{}\" failed: nothing to read", pngPath);
        return false;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(pngPath);
    // ec is not checked: if the folder is still absent, writing the PNG fails and that is logged.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Written beside and committed durably, so that a reader never sees half a file.
    const std::string temp = Files::TempPathFor(pngPath);
    if (IMG_SavePNG(pixels.get(), temp.c_str()) != 0) {
        Log::Error("Screenshot \"{}\" failed: {}", pngPath, IMG_GetError());
        fs::remove(temp, ec);
        return false;
    }
    std::string why;
    if (!Files::CommitTempFile(temp, pngPath, &why)) {
        Log::Error("Screenshot \"{}\" failed: {}", pngPath, why);
        return false;
    }
    return true;
}

std::unique_ptr<Renderer> CreateRenderer(const EngineConfig& config) {
    int w = config.screenWidth, h = config.screenHeight;
    if (w <= 0 || h <= 0) {
        Log::Error("Bad screen size {}x{}; using 1080x1920", w, h);
        w = 1080;
        h = 1920;
    }
    // The renderer is returned even if its SDL setup failed; its drawing methods then do nothing,
    // so the caller gets no null.
    return std::make_unique<Renderer>(w, h, config.headless, config.windowTitle);
}

}  // namespace engine
