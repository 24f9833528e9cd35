/*
 * Allocates the pixel memory for offscreen drawing and wraps an SDL surface round the same bytes,
 * so that what is drawn through target() can be read back through surface() without a copy.
 */
#include "engine/render/RasterFrame.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/Log.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine {

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
}

bool RasterFrame::Create(int width, int height) {
    if (width <= 0 || height <= 0 || width > (1 << 14) || height > (1 << 14)) {
        Log::Error("Bad offscreen frame size {}x{}", width, height);
        return false;
    }
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t);
    // 1080x1920 at 4 bytes a pixel is 8,294,400 bytes, which rounds up to four huge pages,
    // 8,388,608; aligned_alloc wants a multiple of the alignment.
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    std::unique_ptr<uint32_t, FreeDeleter> pixels(static_cast<uint32_t*>(std::aligned_alloc(kHugePage, rounded)));
    if (!pixels) {
        Log::Error("Cannot make a {}x{} offscreen frame: out of memory", width, height);
        return false;
    }
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    (void)madvise(pixels.get(), rounded, MADV_HUGEPAGE);  // only advice: small pages work too
#endif
    // Zeroed after the huge page advice, since this first write is what makes the system back the
    // memory.
    std::memset(pixels.get(), 0, bytes);
    std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.get(), width, height, 32, width * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        Log::Error("Cannot make a {}x{} offscreen frame: {}", width, height, SDL_GetError());
        return false;
    }
    // The surface borrows the pixels, so it must go first.
    surface_.reset();
    pixels_ = std::move(pixels);
    surface_ = std::move(surface);
    width_ = width;
    height_ = height;
    return true;
}

RasterTarget RasterFrame::target() const {
    // Before a successful Create the target is empty. Rows carry no padding, so the width serves
    // twice below.
    if (!surface_) return {};
    return {pixels_.get(), width_, height_, width_};
}

}  // namespace engine
