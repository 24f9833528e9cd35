#pragma once
#include <algorithm>
#include <cstdint>

namespace engine::raster {

// floor(a / b) for b > 0.
constexpr int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The rows of a triangle with whole-pixel corners, top to bottom: on each row, the pixels whose
// centres are inside, where an edge owns the centres it passes through only when it is a top
// or a left edge (so triangles that share an edge draw each pixel once), cut to a column range.
// Each edge's bound on x is a quotient kept with its remainder and stepped from row to row, so
// that a row costs no division. Corner coordinates stay within +-2^22 (edge values fit 64 bits).
class TriangleRows {
public:
    // Corners wound so that (b - a) x (c - a) > 0 (clockwise on a screen whose y grows
    // downwards); the walk starts on row y, columns xMin..xMax.
    TriangleRows(int ax, int ay, int bx, int by, int cx, int cy, int y, int64_t xMin, int64_t xMax)
        : xMin_(xMin), xMax_(xMax) {
        edges_[0] = MakeEdge(bx, by, cx, cy, y);
        edges_[1] = MakeEdge(cx, cy, ax, ay, y);
        edges_[2] = MakeEdge(ax, ay, bx, by, y);
        Bound();
    }

    // The row's pixels are lo()..hi(); none when lo() > hi().
    bool empty() const { return lo_ > hi_; }
    int64_t lo() const { return lo_; }
    int64_t hi() const { return hi_; }
    // Twice the function of edge k (the edge opposite corner k, which is corner k's weight
    // times twice the area) at the centre of pixel x of the row, and its change per pixel in x.
    int64_t EdgeAt(int k, int64_t x) const { return edges_[k].at + edges_[k].stepX * x; }
    int64_t stepX(int k) const { return edges_[k].stepX; }

    void Next() {
        for (Edge& e : edges_) {
            e.at += e.stepY;
            e.q += e.qStep;
            e.r += e.rStep;
            if (e.r >= e.divisor) {
                e.r -= e.divisor;
                ++e.q;
            }
        }
        Bound();
    }

private:
    // Coordinates are doubled so that pixel centres (x + 0.5) are whole numbers. Inside the
    // edge: at + stepX * x >= bias, that is x >= -q when stepX > 0 and x <= q when stepX < 0,
    // with q = floor((at - bias) / |stepX|); a level edge (stepX == 0) holds a whole row in or out.
    struct Edge {
        int64_t at = 0;     // twice the edge function at the centre of pixel (0, y)
        int64_t stepX = 0;  // its change per pixel in x
        int64_t stepY = 0;  // and per row
        int64_t bias = 0;   // 0 on top and left edges, which own the centres they pass through
        int64_t divisor = 1;  // |stepX|, or 1 for a level edge
        int64_t q = 0, r = 0;  // (at - bias) = q * divisor + r, 0 <= r < divisor
        int64_t qStep = 0, rStep = 0;  // stepY split the same way
    };

    static Edge MakeEdge(int px, int py, int qx, int qy, int y) {
        const int64_t dx = int64_t{qx} - px, dy = int64_t{qy} - py;
        Edge e;
        e.at = dx * (2 * int64_t{y} + 1 - 2 * int64_t{py}) - dy * (1 - 2 * int64_t{px});
        e.stepX = -2 * dy;
        e.stepY = 2 * dx;
        const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
        e.bias = topLeft ? 0 : 1;
        e.divisor = dy != 0 ? std::abs(e.stepX) : 1;
        e.q = FloorDiv(e.at - e.bias, e.divisor);
        e.r = e.at - e.bias - e.q * e.divisor;
        e.qStep = FloorDiv(e.stepY, e.divisor);
        e.rStep = e.stepY - e.qStep * e.divisor;
        return e;
    }

    void Bound() {
        lo_ = xMin_;
        hi_ = xMax_;
        for (const Edge& e : edges_) {
            if (e.stepX > 0)
                lo_ = std::max(lo_, -e.q);
            else if (e.stepX < 0)
                hi_ = std::min(hi_, e.q);
            else if (e.at < e.bias)
                hi_ = lo_ - 1;
        }
    }

    Edge edges_[3];
    int64_t xMin_ = 0, xMax_ = 0;
    int64_t lo_ = 0, hi_ = -1;
};

}  // namespace engine::raster
