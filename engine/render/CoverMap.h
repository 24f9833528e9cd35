#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// For each tile of a target, the last primitive of a frame that stores every pixel of
// the tile whatever lay under it (an opaque quad, a clear). Primitives are numbered in draw
// order from 1; one drawn before the tile's coverer may leave the tile alone, as its pixels
// would be stored again. Built once per frame before the bands draw, then only read.
class CoverMap {
public:
    // Pixels: no narrower than a block of the planned gather, which may spill into the tile
    // next to a visible run; taller tiles mean fewer look-ups per quad.
    static constexpr int kTileWidth = 8, kTileHeight = 8;
    struct Run {
        int x0 = 0, x1 = 0;  // half-open pixel columns
    };

    // Every tile of a width x height target uncovered.
    void Reset(int width, int height);
    // The tiles wholly inside the half-open pixel box (clipped to the target) are covered by
    // `ordinal`, which must not be lower than any ordinal given before.
    void Cover(int x0, int y0, int x1, int y1, uint32_t ordinal);
    // Whether some tile is covered by a primitive after `ordinal`.
    bool HidesAnyOf(uint32_t ordinal) const { return ordinal < highest_; }
    // The runs of columns x0 <= x < x1 (clipped to the target) in tile row `tileRow` that no primitive after `ordinal`
    // covers, left to right, into out (room for MaxRuns()); returns how many.
    int VisibleRuns(int tileRow, int x0, int x1, uint32_t ordinal, Run* out) const;
    int MaxRuns() const { return columns_ / 2 + 2; }

private:
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0, stride_ = 0;
    uint32_t highest_ = 0;
    std::vector<uint32_t> tiles_;       // row by row; 0 is no coverer
    std::vector<uint32_t> rowHighest_;  // per row of tiles, its highest coverer
};

}  // namespace engine
