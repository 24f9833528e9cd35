#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/TriangleRows.h"

namespace engine::raster {
namespace {

struct Point {
    int x = 0, y = 0;
};

// Pixels x0..x1-1 by y0..y1-1.
struct Window {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

int64_t Cross(Point a, Point b, Point c) {
    return (int64_t{b.x} - a.x) * (int64_t{c.y} - a.y) - (int64_t{b.y} - a.y) * (int64_t{c.x} - a.x);
}

// Twice the edge function of p -> q at the centre of pixel (x, y), straight from its definition.
int64_t EdgeFunction(Point p, Point q, int64_t x, int64_t y) {
    return (int64_t{q.x} - p.x) * (2 * y + 1 - 2 * int64_t{p.y}) - (int64_t{q.y} - p.y) * (2 * x + 1 - 2 * int64_t{p.x});
}

// Whether the centre of pixel (x, y) belongs to the triangle (wound positively), pixel by pixel:
// inside every edge, or on a top edge (level, running to +x) or a left edge (running to -y).
bool Covers(const Point (&c)[3], int64_t x, int64_t y) {
    for (int k = 0; k < 3; ++k) {
        const Point p = c[(k + 1) % 3], q = c[(k + 2) % 3];
        const int64_t value = EdgeFunction(p, q, x, y);
        const bool topLeft = (q.y == p.y && q.x > p.x) || q.y < p.y;
        if (value < 0 || (value == 0 && !topLeft)) return false;
    }
    return true;
}

// Walks the triangle's rows over the window and checks every row against the per-pixel
// reference, and the edge values at the row's first pixel. Corners in either winding; false
// when the triangle has no area.
bool MatchesReference(Point a, Point b, Point c, const Window& w, const std::string& name) {
    if (Cross(a, b, c) == 0) return false;
    if (Cross(a, b, c) < 0) std::swap(b, c);
    const Point corners[3] = {a, b, c};
    const TriangleRows rows(a.x, a.y, b.x, b.y, c.x, c.y, w.y0, w.x0, w.x1 - 1);
    std::vector<TriangleRows::Span> spans(static_cast<size_t>(std::max(w.y1 - w.y0, 0)));
    rows.Walk(w.y1 - w.y0, spans.data());
    for (int y = w.y0; y < w.y1; ++y) {
        const TriangleRows::Span& s = spans[static_cast<size_t>(y - w.y0)];
        int64_t lo = w.x1, hi = w.x0 - 1;
        for (int x = w.x0; x < w.x1; ++x)
            if (Covers(corners, x, y)) {
                lo = std::min<int64_t>(lo, x);
                hi = x;
            }
        if (lo > hi) {
            EXPECT_EQ(s.n, 0) << name << " row " << y << ": " << s.lo << " +" << s.n;
            continue;
        }
        // A triangle's row is one run of pixels.
        for (int64_t x = lo; x <= hi; ++x) EXPECT_TRUE(Covers(corners, x, y)) << name << " gap at " << x << ", " << y;
        EXPECT_EQ(s.lo, lo) << name << " row " << y;
        EXPECT_EQ(s.lo + s.n - 1, hi) << name << " row " << y;
        for (int k = 0; k < 3; ++k) {
            const Point p = corners[(k + 1) % 3], q = corners[(k + 2) % 3];
            EXPECT_EQ(s.edge[k], EdgeFunction(p, q, lo, y)) << name << " edge " << k << " row " << y;
            EXPECT_EQ(EdgeFunction(p, q, lo + 1, y) - EdgeFunction(p, q, lo, y), rows.stepX(k)) << name << " edge " << k;
        }
        if (testing::Test::HasFailure()) return true;  // one row is enough to see the fault
    }
    return true;
}

TEST(TriangleRowsTest, RowsMatchThePerPixelEdgeTest) {
    constexpr int kBig = 1 << 22;  // corners are clamped to this before they become pixels
    struct Case {
        const char* name;
        Point a, b, c;
        Window window;
    };
    const Case cases[] = {
        {"sprite half", {10, 5}, {90, 30}, {20, 70}, {0, 0, 100, 80}},
        {"level top and bottom", {0, 0}, {40, 0}, {40, 40}, {-2, -2, 44, 44}},
        {"level bottom", {20, 0}, {40, 30}, {0, 30}, {-2, -2, 44, 34}},
        {"edges through pixel centres", {0, 0}, {10, 10}, {0, 20}, {-1, -1, 12, 22}},
        {"steep through centres", {3, 0}, {5, 40}, {1, 40}, {0, -1, 8, 42}},
        {"sliver along x", {0, 0}, {100, 1}, {0, 2}, {-1, -1, 102, 3}},
        {"sliver along y", {0, 0}, {2, 0}, {1, 150}, {-1, -1, 4, 152}},
        {"sliver one pixel across", {0, 0}, {97, 3}, {1, 1}, {-1, -1, 99, 5}},
        {"needle", {0, 0}, {300, 1}, {299, 1}, {-1, -1, 302, 3}},
        {"very wide", {-kBig, 0}, {kBig, 3}, {0, 7}, {-50, -1, 50, 9}},
        {"very tall", {0, -kBig}, {5, kBig}, {-3, 0}, {-5, -40, 7, 40}},
        {"huge, window at its tip", {-kBig, -kBig}, {kBig, -kBig + 5}, {-kBig + 3, kBig}, {-kBig - 2, -kBig - 2, -kBig + 60, -kBig + 60}},
        {"huge, window across an edge", {-kBig, -kBig}, {kBig, kBig - 1}, {-kBig, kBig}, {-30, -30, 30, 30}},
        {"huge, window far inside", {-kBig, -kBig}, {kBig, -kBig}, {0, kBig}, {1000, 2000, 1040, 2030}},
        {"negative", {-500, -300}, {-420, -260}, {-480, -200}, {-510, -310, -410, -190}},
        {"cut at the left", {-30, 0}, {40, 10}, {0, 50}, {0, 0, 50, 50}},
        {"cut at the right", {0, 0}, {80, 20}, {10, 50}, {0, 0, 40, 50}},
        {"cut at the top", {0, -40}, {60, 10}, {10, 50}, {0, 0, 60, 50}},
        {"cut at the bottom", {0, 0}, {60, 10}, {10, 90}, {0, 0, 60, 30}},
        {"window past it", {0, 0}, {20, 5}, {5, 20}, {30, 30, 40, 40}},
    };
    for (const Case& c : cases) {
        // Every winding and every choice of first corner draws the same rows.
        const Point orders[6][3] = {{c.a, c.b, c.c}, {c.b, c.c, c.a}, {c.c, c.a, c.b},
                                    {c.a, c.c, c.b}, {c.c, c.b, c.a}, {c.b, c.a, c.c}};
        for (const auto& o : orders) ASSERT_TRUE(MatchesReference(o[0], o[1], o[2], c.window, c.name)) << c.name;
        if (HasFailure()) return;
    }
}

TEST(TriangleRowsTest, RandomTrianglesMatchThePerPixelEdgeTest) {
    std::mt19937 rng(20261224);
    for (int i = 0; i < 400; ++i) {
        // Small ones, where every corner and edge falls in the window, and corners far off.
        const int reach = i % 4 == 3 ? 1 << 22 : 40;
        std::uniform_int_distribution<int> coord(-reach, reach);
        const Point a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)}, c{coord(rng), coord(rng)};
        MatchesReference(a, b, c, {-45, -45, 45, 45}, "random " + std::to_string(i));
        if (HasFailure()) return;
    }
}

// Triangles that share edges draw each pixel exactly once: a fan around a point (as a radial
// fill is drawn) covers its rectangle without gaps or overlaps, in either winding, also fans
// from a corner or an edge, whose diagonals pass through pixel centres.
TEST(TriangleRowsTest, TrianglesSharingEdgesDrawEachPixelOnce) {
    struct Case {
        Window rect;
        Point centre;
    };
    for (const Case& c : {Case{{0, 0, 20, 20}, {10, 10}}, Case{{0, 0, 20, 20}, {0, 0}}, Case{{-7, 3, 29, 17}, {5, 8}},
                          Case{{0, 0, 37, 23}, {36, 1}}, Case{{2, 2, 12, 12}, {7, 12}}}) {
        const Window& r = c.rect;
        // The rectangle's outline through each corner and edge midpoint, in order.
        std::vector<Point> ring = {{r.x0, r.y0}, {(r.x0 + r.x1) / 2, r.y0}, {r.x1, r.y0}, {r.x1, (r.y0 + r.y1) / 2},
                                   {r.x1, r.y1}, {(r.x0 + r.x1) / 2, r.y1}, {r.x0, r.y1}, {r.x0, (r.y0 + r.y1) / 2}};
        for (bool reversed : {false, true}) {
            if (reversed) std::reverse(ring.begin(), ring.end());
            const Window around{r.x0 - 3, r.y0 - 3, r.x1 + 3, r.y1 + 3};
            std::vector<int> hits(static_cast<size_t>((around.x1 - around.x0) * (around.y1 - around.y0)));
            for (size_t i = 0; i < ring.size(); ++i) {
                Point a = c.centre, b = ring[i], d = ring[(i + 1) % ring.size()];
                if (Cross(a, b, d) == 0) continue;
                if (Cross(a, b, d) < 0) std::swap(b, d);
                const TriangleRows rows(a.x, a.y, b.x, b.y, d.x, d.y, around.y0, around.x0, around.x1 - 1);
                std::vector<TriangleRows::Span> spans(static_cast<size_t>(around.y1 - around.y0));
                rows.Walk(around.y1 - around.y0, spans.data());
                for (int y = around.y0; y < around.y1; ++y) {
                    const TriangleRows::Span& s = spans[static_cast<size_t>(y - around.y0)];
                    for (int64_t x = s.lo; x < s.lo + s.n; ++x)
                        ++hits[static_cast<size_t>((y - around.y0) * (around.x1 - around.x0) + (x - around.x0))];
                }
            }
            for (int y = around.y0; y < around.y1; ++y)
                for (int x = around.x0; x < around.x1; ++x) {
                    const bool inside = x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
                    ASSERT_EQ(hits[static_cast<size_t>((y - around.y0) * (around.x1 - around.x0) + (x - around.x0))],
                              inside ? 1 : 0)
                        << "fan around " << c.centre.x << ", " << c.centre.y << (reversed ? " reversed" : "")
                        << ": pixel " << x << ", " << y;
                }
        }
    }
}

}  // namespace
}  // namespace engine::raster
