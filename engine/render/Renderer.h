#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/LiveInstance.h"
#include "engine/render/Color.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SdlVideoGuard.h"
#include "engine/render/RasterFrame.h"
#include "engine/render/PixelBufferPool.h"
#include "engine/render/SoftwareRasterizer.h"

namespace engine {

struct EngineConfig;
class DrawList;
struct DrawVertex;
class Texture;

// Draws draw lists to a window, or headless to an offscreen frame that needs no display,
// drawn on the CPU by the SoftwareRasterizer. The newest renderer is the active one, which
// textures are made for.
class Renderer {
public:
    // Headless: offscreen width x height. Windowed: a window of that size with its title.
    Renderer(int width, int height, bool headless, const std::string& title);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static Renderer* Active();

    void Submit(const DrawList& list);
    void Clear(Color color);
    void Present();
    // Writes what was drawn last as a PNG; false (logged) when it cannot.
    bool SaveScreenshot(const std::string& pngPath);
    // A copy of the current target in RGBA8888 (caller owns it); null when it fails.
    std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> ReadPixels();

    int width() const { return width_; }
    int height() const { return height_; }
    bool headless() const { return headless_; }
    SDL_Renderer* sdl() const { return renderer_.get(); }
    // Textures hold this weakly to know whether their renderer is still alive.
    std::weak_ptr<void> life() const { return life_; }
    // Follows a new screen size: offscreen, a new frame of that size; in a window, drawing
    // keeps screen pixels through SDL's logical size.
    void Resize(int width, int height);
    // The offscreen rasteriser, for its figures.
    const SoftwareRasterizer& rasterizer() const { return rasterizer_; }
    // Where offscreen textures of large images get their pixel memory, reused from image to image.
    const std::shared_ptr<PixelBufferPool>& pixelPool() const { return pixelPool_; }

private:
    void BlitQuad(SDL_Texture* tex, const Texture* texture, const DrawVertex* quad);
    void DrawTriangles(SDL_Texture* tex, const DrawList& list, uint32_t firstIndex, uint32_t indexCount);

    std::unique_ptr<SdlVideoGuard> video_;  // windowed only: offscreen drawing needs no display
    std::unique_ptr<SDL_Window, SdlWindowDeleter> window_;
    // Offscreen: SDL's software renderer only makes the textures, on a stand-in surface;
    // frames are drawn into frame_.
    std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> surface_;
    RasterFrame frame_;
    SoftwareRasterizer rasterizer_;
    std::shared_ptr<PixelBufferPool> pixelPool_ = PixelBufferPool::Make();
    std::unique_ptr<SDL_Renderer, SdlRendererDeleter> renderer_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    int width_ = 0;
    int height_ = 0;
    int logicalWidth_ = 0;
    int logicalHeight_ = 0;
    bool headless_ = true;
    bool software_ = false;  // a window on SDL's software renderer: blits plain quads
    LiveInstance<Renderer> live_{this};
};

std::unique_ptr<Renderer> CreateRenderer(const EngineConfig& config);

}  // namespace engine
