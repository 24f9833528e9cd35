#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/RasterSpans.h"

namespace engine {

class DrawList;
class RasterThreadPool;
class Texture;
struct DrawVertex;

// Where the rasteriser draws: ARGB8888 pixels, stride pixels apart from row to row.
struct RasterTarget {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Draws draw lists on the CPU for the offscreen renderer, sampling the textures' own pixel
// copies. Follows SDL's software renderer: nearest sampling from texel centres, rectangles
// snapped by truncation, triangles with whole-pixel corners and the top-left fill rule, and
// SDL's blend arithmetic, so that frames look the same, only much faster.
// With more than one thread the target is cut into horizontal bands drawn side by side; each
// band draws every command clipped to itself, so the pixels do not depend on the thread count.
class SoftwareRasterizer {
public:
    SoftwareRasterizer();
    ~SoftwareRasterizer();
    SoftwareRasterizer(const SoftwareRasterizer&) = delete;
    SoftwareRasterizer& operator=(const SoftwareRasterizer&) = delete;
    SoftwareRasterizer(SoftwareRasterizer&&) noexcept;
    SoftwareRasterizer& operator=(SoftwareRasterizer&&) noexcept;

    void Draw(const DrawList& list, const RasterTarget& target);
    // Fills the whole target, as a clear does: the colour is stored as it is.
    static void Clear(const RasterTarget& target, Color color);

    // Threads that draw (the caller included), clamped to 1..kMaxThreads; starts at 1.
    void SetThreadCount(int threads);
    int threadCount() const;
    static constexpr int kMaxThreads = 4;
    // min(hardware threads, kMaxThreads), or what "QM_RASTER_THREADS" asks for (bad values
    // are logged and ignored).
    static int DefaultThreadCount();
    // Pixels the last Draw stored (a pixel drawn over twice counts twice): the frame's memory
    // traffic, for measuring it against a plain copy of as many pixels.
    uint64_t pixelsWritten() const;

private:
    // Half-open pixel box: x0 <= x < x1, y0 <= y < y1.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };

    // Rows one thread works in, reused from frame to frame, as wide as the target.
    struct Scratch {
        std::vector<int> columns;
        std::vector<uint32_t> row;
        std::vector<uint32_t> factors;
        raster::GatherPlan gather;
        uint64_t written = 0;  // pixels stored by the last Draw
    };

    // Draws the list into rows band.y0..band.y1 only.
    static void DrawBand(const DrawList& list, const RasterTarget& target, const Box& band, Scratch& scratch);
    static void DrawQuad(const DrawVertex* quad, const Texture* texture, const Box& clip, const RasterTarget& target,
                         Scratch& scratch);
    static void DrawTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const Texture* texture,
                             const Box& clip, const RasterTarget& target, Scratch& scratch);

    std::vector<Scratch> scratch_;  // one per thread
    std::unique_ptr<RasterThreadPool> pool_;  // null when drawing on the caller alone
};

}  // namespace engine
