#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>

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
// that a row costs no division and no branch on its data. Corner coordinates stay within
// +-2^22 (edge values fit 64 bits).
class TriangleRows {
public:
    // One row: pixels lo..lo + n - 1 (n == 0 for none), and twice the function of edge k (the
    // edge opposite corner k, which is corner k's weight times twice the area) at the centre
    // of pixel lo.
    struct Span {
        int64_t lo = 0;
        int64_t n = 0;
        int64_t edge[3] = {};
    };

    // Corners wound so that (b - a) x (c - a) > 0 (clockwise on a screen whose y grows
    // downwards); the walk starts on row y, columns xMin..xMax.
    TriangleRows(int ax, int ay, int bx, int by, int cx, int cy, int y, int64_t xMin, int64_t xMax)
        : xMin_(xMin), xMax_(xMax) {
        edges_[0] = MakeEdge(bx, by, cx, cy, y);
        edges_[1] = MakeEdge(cx, cy, ax, ay, y);
        edges_[2] = MakeEdge(ax, ay, bx, by, y);
    }

    // Edge k's change per pixel in x.
    int64_t stepX(int k) const { return edges_[k].stepX; }

    // The spans of `count` rows from the first one down, into out: one tight pass over the
    // rows, ahead of drawing them, so that their pixels never wait on the stepping.
    void Walk(int count, Span* out) const {
        Walk(count, [out](int i, const Span& s) { out[i] = s; });
    }
    // The same, handing each row's span to onRow(index, span) as it is made.
    template <class OnRow>
    void Walk(int count, OnRow&& onRow) const {
        int64_t at[3], q[3], r[3], stepX[3], stepY[3], qStep[3], rStep[3], divisor[3], bias[3];
        for (int k = 0; k < 3; ++k) {
            const Edge& e = edges_[k];
            at[k] = e.at, q[k] = e.q, r[k] = e.r, stepX[k] = e.stepX, stepY[k] = e.stepY;
            qStep[k] = e.qStep, rStep[k] = e.rStep, divisor[k] = e.divisor, bias[k] = e.bias;
        }
        const int64_t xMin = xMin_, xMax = xMax_;
        Span s;
        for (int i = 0; i < count; ++i) {
            int64_t lo = xMin, hi = xMax;
            for (int k = 0; k < 3; ++k) {
                if (stepX[k] > 0)
                    lo = std::max(lo, -q[k]);
                else if (stepX[k] < 0)
                    hi = std::min(hi, q[k]);
                else if (at[k] < bias[k])
                    hi = lo - 1;
            }
            s.lo = lo;
            s.n = hi >= lo ? hi - lo + 1 : 0;
            for (int k = 0; k < 3; ++k) {
                s.edge[k] = at[k] + stepX[k] * lo;
                at[k] += stepY[k];
                r[k] += rStep[k];
                const int64_t carry = r[k] >= divisor[k] ? 1 : 0;
                q[k] += qStep[k] + carry;
                r[k] -= carry * divisor[k];
            }
            onRow(i, s);
        }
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

    Edge edges_[3];
    int64_t xMin_ = 0, xMax_ = 0;
};

}  // namespace engine::raster
