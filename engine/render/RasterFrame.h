#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/render/SdlHandles.h"
#include "engine/render/SoftwareRasterizer.h"

namespace engine {

// The offscreen frame the rasteriser draws into: ARGB8888 pixels, zeroed when made, in
// memory that asks for huge pages where the system offers them (every row of a tall frame
// lies on its own small page, and the page table misses dominate drawing).
class RasterFrame {
public:
    RasterFrame() = default;
    RasterFrame(const RasterFrame&) = delete;
    RasterFrame& operator=(const RasterFrame&) = delete;
    RasterFrame(RasterFrame&&) noexcept = default;
    RasterFrame& operator=(RasterFrame&&) noexcept = default;

    // A new frame of width x height; false (logged, old frame kept) when it cannot be made.
    bool Create(int width, int height);

    RasterTarget target() const;
    // The pixels as an SDL surface, for read-back; it borrows the frame's memory.
    SDL_Surface* surface() const { return surface_.get(); }
    bool valid() const { return surface_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct FreeDeleter {
        void operator()(uint32_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint32_t, FreeDeleter> pixels_;
    std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> surface_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
