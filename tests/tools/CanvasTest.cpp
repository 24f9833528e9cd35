/*
 * Paints simple shapes on tiny canvases and compares single pixels or the summed alpha with values
 * worked out by hand. PaintedArea turns coverage into an area, so soft edges can be checked
 * against plain geometry. Other tests cover blending, gradients, clipping, resizing and flipping,
 * and the last one checks the noise for range, smoothness and dependence on the seed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/bake/Canvas.h"
#include "tools/bake/Noise.h"

namespace bake {
namespace {

const Color kRed{255, 0, 0, 255};
const Color kBlue{0, 0, 255, 255};

// Sum of alpha over the canvas, in pixels: the painted area of a shape on a clear canvas.
double PaintedArea(const Canvas& c) {
    // An opaque pixel counts as 1 and a half covered one as about 0.5, so antialiased edges add up
    // to the true area.
    double sum = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) sum += c.Get(x, y).a / 255.0;
    return sum;
}

TEST(CanvasTest, ShapesCoverTheirAreaWithSoftEdges) {
    struct Case {
        const char* name;
        void (*paint)(Canvas&);
        double area;
    };
    const Case cases[] = {
        {"aligned rect", [](Canvas& c) { c.FillRect(4, 4, 10, 6, kRed); }, 60},
        {"half-pixel rect", [](Canvas& c) { c.FillRect(4.5, 4.5, 10, 6, kRed); }, 60},
        {"triangle", [](Canvas& c) { c.FillPolygon({{2, 2}, {30, 2}, {2, 30}}, kRed); }, 28 * 28 / 2.0},
        {"ellipse", [](Canvas& c) { c.FillEllipse(16, 16, 12, 7, kRed); }, M_PI * 12 * 7},
        {"clipped at the border", [](Canvas& c) { c.FillRect(-10, -10, 20, 20, kRed); }, 100},
    };
    for (auto& tc : cases) {
        Canvas c(32, 32);
        tc.paint(c);
        // The allowance is 2 percent plus half a pixel, for rounding at the edges: an area of 60
        // may be off by 1.7. The clipped square keeps only its 10 by 10 corner inside the canvas,
        // hence 100.
        EXPECT_NEAR(PaintedArea(c), tc.area, tc.area * 0.02 + 0.5) << tc.name;
    }
    Canvas half(32, 32);
    // The rectangle spans x 4.5 to 14.5 and y 4.5 to 10.5. Pixel (4, 4) is covered 0.5 * 0.5 =
    // 0.25, which gives an alpha near 64.
    half.FillRect(4.5, 4.5, 10, 6, kRed);
    EXPECT_EQ(half.Get(8, 7).a, 255);
    EXPECT_NEAR(half.Get(4, 7).a, 128, 2);  // left edge pixel half covered
    EXPECT_NEAR(half.Get(4, 4).a, 64, 2);   // corner quarter covered
    EXPECT_EQ(half.Get(3, 7).a, 0);
}

TEST(CanvasTest, EvenOddFillLeavesTheHoleOfAStar) {
    Canvas c(40, 40);
    std::vector<Point> star;
    for (int i = 0; i < 5; ++i) {
        // Each step turns 144 degrees, so the five points join into a star that crosses itself.
        // The outline winds twice around the centre, and an even count leaves it empty.
        double a = -M_PI / 2 + i * 4 * M_PI / 5;
        star.push_back({20 + 18 * std::cos(a), 20 + 18 * std::sin(a)});
    }
    c.FillPolygon(star, kRed);
    EXPECT_EQ(c.Get(20, 20).a, 0);
    EXPECT_EQ(c.Get(20, 9).a, 255);  // inside a point
}

TEST(CanvasTest, BlendsStraightAlphaOver) {
    Canvas c(4, 4, kBlue);
    c.Blend(1, 1, kRed.WithAlpha(0.5));
    Color p = c.Get(1, 1);
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_NEAR(p.b, 127, 1);
    EXPECT_EQ(p.a, 255);
    Canvas clear(4, 4);
    clear.Blend(0, 0, kRed.WithAlpha(0.5));
    EXPECT_EQ(clear.Get(0, 0).r, 255);  // colour kept, only alpha is partial
    EXPECT_NEAR(clear.Get(0, 0).a, 128, 1);
    clear.Blend(-1, 9, kRed);  // outside: ignored
}

TEST(CanvasTest, GradientRunsFromTopToBottomColour) {
    Canvas c(3, 100);
    c.VerticalGradient(0, 0, 3, 100, Color{0, 0, 0, 255}, Color{200, 0, 0, 255});
    EXPECT_LT(c.Get(1, 0).r, 3);
    EXPECT_GT(c.Get(1, 99).r, 197);
    EXPECT_NEAR(c.Get(1, 50).r, 100, 3);
    EXPECT_EQ(c.Get(1, 50).a, 255);
}

TEST(CanvasTest, SoftEllipseFadesOutwards) {
    Canvas c(40, 40);
    c.SoftEllipse(20, 20, 16, 16, Color{0, 0, 0, 200}, 0.5);
    // From the centre at 20, pixel 26 lies about 0.4 of the radius out and pixel 31 about 0.7,
    // where the fade shows. Pixel 38 is beyond the radius of 16.
    EXPECT_NEAR(c.Get(20, 20).a, 200, 1);
    EXPECT_GT(c.Get(31, 20).a, 0);
    EXPECT_LT(c.Get(31, 20).a, c.Get(26, 20).a);
    EXPECT_EQ(c.Get(38, 20).a, 0);
}

TEST(CanvasTest, DrawClipsAtEveryEdgeAndResizeAverages) {
    Canvas sprite(4, 4, kRed);
    Canvas c(6, 6, kBlue);
    // Only the sprite's last two rows and columns land on the canvas here, covering pixels 0 and
    // 1. The next draw covers 4 and 5, so (2, 2) stays blue.
    c.Draw(sprite, -2, -2);
    c.Draw(sprite, 4, 4);
    EXPECT_EQ(c.Get(1, 1).r, 255);
    EXPECT_EQ(c.Get(2, 2).b, 255);
    EXPECT_EQ(c.Get(5, 5).r, 255);

    Canvas checker(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) checker.Blend(x, y, (x + y) % 2 ? kRed : kBlue);
    // Each target pixel averages a 2 by 2 block with two red and two blue pixels, so both channels
    // come to 255 / 2.
    Canvas small = checker.Resized(2, 2);
    EXPECT_NEAR(small.Get(0, 0).r, 128, 1);
    EXPECT_NEAR(small.Get(1, 1).b, 128, 1);

    Canvas line(3, 1);
    line.Blend(0, 0, kRed);
    line.FlipHorizontal();
    EXPECT_EQ(line.Get(2, 0).r, 255);
    EXPECT_EQ(line.Get(0, 0).a, 0);
}

TEST(CanvasTest, NoiseIsSmoothBoundedAndSeeded) {
    Noise a(7), b(7), other(8);
    double diff = 0;
    for (int i = 0; i < 200; ++i) {
        double x = i * 0.37, y = i * 0.11;
        double v = a.Fractal(x, y, 3);
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
        // Equal seeds must agree exactly, with no tolerance. The other seed only has to differ by
        // more than 1 in total over the 200 samples, since single values may lie close together.
        EXPECT_EQ(v, b.Fractal(x, y, 3));
        EXPECT_LT(std::abs(a.Sample(x, y) - a.Sample(x + 0.01, y)), 0.05);
        diff += std::abs(v - other.Fractal(x, y, 3));
    }
    EXPECT_GT(diff, 1.0);
}

}  // namespace
}  // namespace bake
