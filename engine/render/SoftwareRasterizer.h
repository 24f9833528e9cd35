#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/CoverMap.h"
#include "engine/render/RasterSpans.h"
#include "engine/render/TintedTextures.h"
#include "engine/render/TriangleRows.h"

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
// Pixels that a later opaque quad or clear stores again are left alone (tiles of CoverMap).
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
    // Pixels the last Draw's list covers (a pixel drawn over twice counts twice): what a
    // painter storing every pixel of every primitive would write, for measuring the frame
    // against a plain copy of as many pixels.
    uint64_t pixelsDrawn() const;
    // Pixels the last Draw really stored: fewer, as covered pixels are skipped.
    uint64_t pixelsStored() const;
    // Whether covered pixels are skipped (on by default); the pixels come out the same.
    void SetSkipCovered(bool skip) { skipCovered_ = skip; }

private:
    // Half-open pixel box: x0 <= x < x1, y0 <= y < y1.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };

    // Where a triangle's row starts: the corners' weights at its first pixel, its first texel
    // in 16.16, and whether all its texels lie inside the texture.
    struct TriangleRowStart {
        double w[3] = {};
        int64_t u = 0, v = 0;
        bool inside = false;
    };

    // Rows one thread works in, reused from frame to frame, as wide as the target; and a
    // triangle's rows, as many as the target's.
    struct Scratch {
        std::vector<raster::TriangleRows::Span> triangleSpans;
        std::vector<TriangleRowStart> triangleStarts;
        std::vector<int> columns;
        std::vector<uint32_t> row;
        std::vector<uint32_t> factors;
        std::vector<CoverMap::Run> runs, nextRuns;  // visible columns of this and the next row of tiles
        raster::GatherPlan gather;
        TintedTextures tintedTextures;
        uint64_t drawn = 0;   // pixels the last Draw's primitives cover in this thread's bands
        uint64_t stored = 0;  // of them, pixels stored
    };

    // Where a plain quad lands: its snapped rectangle, the part inside the clip, and for an
    // image the texels it samples.
    struct QuadPlacement {
        int dx = 0, dy = 0, dw = 0, dh = 0;  // snapped destination
        Box visible;                          // inside the clip
        int64_t sx = 0, sy = 0, sw = 0, sh = 0;
        bool flipH = false, flipV = false;
        bool opaque = false;  // stores its pixels whatever lies under them
    };
    // False when the quad draws nothing inside the clip.
    static bool PlaceQuad(const DrawVertex* quad, const Texture* texture, const Box& clip, QuadPlacement& out);

    // The tiles each opaque quad and clear of the list covers.
    void BuildCoverMap(const DrawList& list, const RasterTarget& target);
    // Draws the list into rows band.y0..band.y1 only; cover may be null (nothing skipped).
    static void DrawBand(const DrawList& list, const RasterTarget& target, const Box& band, const CoverMap* cover,
                         Scratch& scratch);
    static void DrawQuad(const DrawVertex* quad, const Texture* texture, const Box& clip, const RasterTarget& target,
                         const CoverMap* cover, uint32_t ordinal, Scratch& scratch);
    static void DrawTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const Texture* texture,
                             const Box& clip, const RasterTarget& target, const CoverMap* cover, uint32_t ordinal,
                             Scratch& scratch);

    std::vector<Scratch> scratch_;  // one per thread
    CoverMap cover_;
    bool skipCovered_ = true;
    std::unique_ptr<RasterThreadPool> pool_;  // null when drawing on the caller alone
};

}  // namespace engine
