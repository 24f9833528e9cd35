#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

class DrawList;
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
class SoftwareRasterizer {
public:
    void Draw(const DrawList& list, const RasterTarget& target);
    // Fills the whole target, as a clear does: the colour is stored as it is.
    static void Clear(const RasterTarget& target, Color color);

private:
    // Half-open pixel box: x0 <= x < x1, y0 <= y < y1.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };

    void DrawQuad(const DrawVertex* quad, const Texture* texture, const Box& clip, const RasterTarget& target);
    void DrawTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const Texture* texture,
                      const Box& clip, const RasterTarget& target);

    // Scratch rows reused from frame to frame, as wide as the target.
    std::vector<int> columns_;
    std::vector<uint32_t> row_;
    std::vector<uint32_t> factors_;
};

}  // namespace engine
