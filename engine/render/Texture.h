#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Color.h"

#include "engine/render/SdlHandles.h"

namespace engine {

class PixelBufferPool;

// A GPU (or software) image owned by the active Renderer. Once that renderer is gone the
// texture reads as empty (sdl() is null, alive() false) instead of dangling.
class Texture {
public:
    // An image file read and decoded, not yet a texture: for a window the surface, offscreen
    // the pixels already in the rasteriser's format. Empty (ok() false) when it failed.
    struct Decoded {
        std::string name;
        int width = 0;
        int height = 0;
        bool opaque = false;
        std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> surface;
        std::shared_ptr<const uint32_t[]> pixels;
        bool ok() const { return surface || pixels; }
    };

    // Loads an image file (PNG, JPG, QOI...). Logs and returns null when it cannot.
    static std::shared_ptr<Texture> Load(const std::string& file);
    // Load's first half, which touches no renderer and so may run on any thread; offscreen
    // says which kind of texture it is for (Renderer::headless()). Logs when it fails.
    struct DecodeFor {
        bool offscreen = false;
        std::shared_ptr<PixelBufferPool> pool;  // where offscreen pages get their memory
    };
    static Decoded Decode(const std::string& file, const DecodeFor& target);
    // Load's second half, on the renderer's thread. Logs and returns null when it cannot.
    static std::shared_ptr<Texture> FromDecoded(Decoded image);
    // What textures made now are for: the active renderer's kind and pool. Call it on the
    // renderer's thread before decoding elsewhere.
    static DecodeFor Target();
    // Whether textures made now are for the offscreen rasteriser (false with no renderer).
    static bool OffscreenNow() { return Target().offscreen; }
    // Copies a surface into a texture; the surface stays the caller's.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
    // A plain filled texture (white 1x1 pixels tint to any colour).
    static std::shared_ptr<Texture> Solid(int width, int height, Color color);

    Texture(std::unique_ptr<SDL_Texture, SdlTextureDeleter> texture, int width, int height,
            std::weak_ptr<void> rendererLife, std::string name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    Texture(Texture&&) noexcept = default;
    Texture& operator=(Texture&&) noexcept = default;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    // True when no pixel is translucent: untinted draws can skip blending.
    bool opaque() const { return opaque_; }
    void SetOpaque(bool opaque) { opaque_ = opaque; }
    // False once the renderer that made it is destroyed.
    bool alive() const { return !rendererLife_.expired(); }
    // Null once the renderer that made it is destroyed. Offscreen this is a 1x1 stand-in that
    // only says the texture is alive: the rasteriser samples pixels() instead.
    SDL_Texture* sdl() const;
    // A CPU copy for the offscreen rasteriser: premultiplied ARGB8888, width() per row. Empty
    // when the texture was made for a window.
    std::span<const uint32_t> pixels() const { return {pixels_.get(), pixelCount_}; }
    void SetPixels(std::vector<uint32_t> premultipliedArgb);
    // Takes over a block of width() x height() premultiplied pixels; owner keeps it alive.
    void SetPixels(std::shared_ptr<const uint32_t[]> premultipliedArgb, size_t count);
    // Names the pixels() the texture holds now: new with every SetPixels, never the same for
    // two blocks of pixels in one run of the program, so copies made from them can be kept.
    uint64_t contentId() const { return contentId_; }

private:
    std::unique_ptr<SDL_Texture, SdlTextureDeleter> texture_;
    int width_ = 0;
    int height_ = 0;
    std::weak_ptr<void> rendererLife_;
    std::string name_;
    // Its own buffer or the decoded surface it was converted in, whichever owns the memory.
    std::shared_ptr<const uint32_t[]> pixels_;
    size_t pixelCount_ = 0;
    uint64_t contentId_ = 0;
    bool opaque_ = false;
};

}  // namespace engine
