/*
 * Draws shapes, noise and other images into 32-bit pixels in memory and builds cropped or resized
 * copies. The shape routines work out how much of each pixel they cover, scale the colour's alpha
 * by that and hand the result to Over, the one place where blending happens. Drawing routines clip
 * to the canvas before they ask for a pixel address, because the address helpers check nothing.
 * Cropping, flipping, resizing and noise write bytes directly, without blending.
 */
#include "tools/bake/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/bake/BakeError.h"
#include "tools/bake/Noise.h"

namespace bake {
namespace {

// A size of zero or less is refused here, so a canvas built from a width and height has at least
// one pixel.
SurfacePtr NewSurface(int w, int h) {
    if (w <= 0 || h <= 0) throw BakeError("canvas size " + std::to_string(w) + "x" + std::to_string(h));
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) throw BakeError(std::string("cannot create surface: ") + SDL_GetError());
    return s;
}

// Straight-alpha "over" of (r, g, b) at alpha sa onto p.
inline void Over(uint8_t* p, int r, int g, int b, double sa) {
    if (sa <= 0) return;
    double da = p[3] / 255.0;
    // The new opacity is the source plus what still shows of the old pixel. Half-opaque 255 over
    // opaque 0 gives oa 1, ks 0.5, kd 0.5 and a stored 128; over a fully transparent pixel ks is
    // 1, so the source colour goes in undiluted.
    double oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    double kd = da * (1 - sa) / oa, ks = sa / oa;
    p[0] = static_cast<uint8_t>(r * ks + p[0] * kd + 0.5);
    p[1] = static_cast<uint8_t>(g * ks + p[1] * kd + 0.5);
    p[2] = static_cast<uint8_t>(b * ks + p[2] * kd + 0.5);
    p[3] = static_cast<uint8_t>(oa * 255.0 + 0.5);
}

// e0 and e1 must differ; SoftEllipse ensures that with its lower limit on softness.
double SmoothStep(double e0, double e1, double x) {
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

}  // namespace

Canvas::Canvas(int width, int height, Color fill) : surface_(NewSurface(width, height)) {
    for (int y = 0; y < height; ++y) {
        uint8_t* row = Pixel(0, y);
        for (int x = 0; x < width; ++x) {
            row[x * 4 + 0] = fill.r;
            row[x * 4 + 1] = fill.g;
            row[x * 4 + 2] = fill.b;
            row[x * 4 + 3] = fill.a;
        }
    }
}

// A surface already in RGBA32 is adopted as it is. Otherwise a converted one is kept, and the
// argument frees the original when it goes out of scope.
Canvas::Canvas(SurfacePtr surface) {
    if (!surface) throw BakeError("no surface");
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) {
        surface_ = std::move(surface);
        return;
    }
    surface_.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!surface_) throw BakeError(std::string("cannot convert surface: ") + SDL_GetError());
}

const uint8_t* Canvas::Row(int y) const {
    return static_cast<const uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
}

// Steps by pitch, since SDL may pad a row beyond width * 4 bytes. Neither coordinate is checked,
// so callers must clip first.
uint8_t* Canvas::Pixel(int x, int y) {
    return static_cast<uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch + x * 4;
}

Color Canvas::Get(int x, int y) const {
    const uint8_t* p = Row(y) + x * 4;
    return Color{p[0], p[1], p[2], p[3]};
}

void Canvas::Blend(int x, int y, Color c, double coverage) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    Over(Pixel(x, y), c.r, c.g, c.b, c.a / 255.0 * std::clamp(coverage, 0.0, 1.0));
}

void Canvas::FillRect(double x, double y, double w, double h, Color c) {
    FillPolygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, c);
}

void Canvas::VerticalGradient(double x, double y, double w, double h, Color top, Color bottom) {
    int y0 = std::max(0, static_cast<int>(std::floor(y)));
    int y1 = std::min(height(), static_cast<int>(std::ceil(y + h)));
    for (int row = y0; row < y1; ++row) {
        // Samples the gradient at the row's centre: with y 0 and h 4 the rows get t 0.125, 0.375,
        // 0.625 and 0.875. A height of 1 or less uses the top colour alone.
        double t = h > 1 ? std::clamp((row + 0.5 - y) / h, 0.0, 1.0) : 0.0;
        // Share of the row inside the rectangle at each end: y 10.25 leaves 0.75 of row 10. It
        // goes into the alpha, while the polygon spans the whole row, so vertical edges are not
        // rounded to quarter steps.
        double top_edge = std::clamp(row + 1 - y, 0.0, 1.0), bottom_edge = std::clamp(y + h - row, 0.0, 1.0);
        FillPolygon({{x, static_cast<double>(row)}, {x + w, static_cast<double>(row)},
                     {x + w, row + 1.0}, {x, row + 1.0}},
                    top.Lerp(bottom, t).WithAlpha(top.Lerp(bottom, t).a / 255.0 * std::min(top_edge, bottom_edge)));
    }
}

void Canvas::BlendSpan(int y, const std::vector<float>& coverage, int x0, int x1, Color c) {
    uint8_t* row = Pixel(0, y);
    double alpha = c.a / 255.0;
    for (int x = x0; x <= x1; ++x) {
        // The summed shares are floats and rounding may carry them slightly past 1.
        float cov = std::min(coverage[x], 1.0f);
        if (cov > 0) Over(row + x * 4, c.r, c.g, c.b, alpha * cov);
    }
}

// Adds up, for one row at a time, the share of each pixel covered along four sample lines, then
// blends the row once. Blending each line separately would build up the wrong opacity for
// translucent colours.
void Canvas::FillPolygon(const std::vector<Point>& pts, Color c) {
    if (pts.size() < 3 || c.a == 0) return;
    double minY = pts[0].y, maxY = pts[0].y;
    for (auto& p : pts) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    int y1 = std::min(height() - 1, static_cast<int>(std::ceil(maxY)));
    const int W = width();
    // One spare cell: a span clamped to the right edge ends at x = W, and its zero-width last part
    // is still written there.
    std::vector<float> cov(static_cast<size_t>(W) + 1, 0.0f);
    std::vector<double> xs;
    constexpr int kSub = 4;
    for (int y = y0; y <= y1; ++y) {
        int lo = W, hi = -1;
        for (int s = 0; s < kSub; ++s) {
            // Lines sit at 0.125, 0.375, 0.625 and 0.875 of the row.
            double sy = y + (s + 0.5) / kSub;
            xs.clear();
            for (size_t i = 0; i < pts.size(); ++i) {
                const Point& a = pts[i];
                const Point& b = pts[(i + 1) % pts.size()];
                // One end is inclusive and the other exclusive, so a vertex lying on the line is
                // not counted twice where the outline passes through it. Horizontal edges never
                // match, which also keeps the division below from having a zero divisor.
                if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                    xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            // Sorted crossings pair up as enter and leave, which gives the even-odd rule.
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                double xa = std::clamp(xs[i], 0.0, static_cast<double>(W));
                double xb = std::clamp(xs[i + 1], 0.0, static_cast<double>(W));
                if (xb <= xa) continue;
                int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
                constexpr float w = 1.0f / kSub;
                if (ia == ib) {
                    cov[ia] += static_cast<float>((xb - xa) * w);
                } else {
                    // A span from 1.5 to 4.25 adds 0.125 to cell 1, 0.25 each to cells 2 and 3,
                    // and 0.0625 to cell 4.
                    cov[ia] += static_cast<float>((ia + 1 - xa) * w);
                    for (int x = ia + 1; x < ib; ++x) cov[x] += w;
                    cov[ib] += static_cast<float>((xb - ib) * w);
                }
                lo = std::min(lo, ia);
                // hi stays below W because BlendSpan includes its last index and must not touch
                // the spare cell.
                hi = std::max(hi, std::min(ib, W - 1));
            }
        }
        if (hi >= lo) {
            BlendSpan(y, cov, lo, hi, c);
            // Clears just the cells this row may have touched, so the next row starts from zero
            // without wiping the full width.
            std::fill(cov.begin() + lo, cov.begin() + std::min(W, hi + 2), 0.0f);
        }
        cov[static_cast<size_t>(W)] = 0;
    }
}

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, Color c) {
    if (rx <= 0 || ry <= 0 || c.a == 0) return;
    int x0 = std::max(0, static_cast<int>(std::floor(cx - rx - 1)));
    int x1 = std::min(width() - 1, static_cast<int>(std::ceil(cx + rx + 1)));
    int y0 = std::max(0, static_cast<int>(std::floor(cy - ry - 1)));
    int y1 = std::min(height() - 1, static_cast<int>(std::ceil(cy + ry + 1)));
    double rmin = std::min(rx, ry);
    for (int y = y0; y <= y1; ++y) {
        double dy = (y + 0.5 - cy) / ry;
        for (int x = x0; x <= x1; ++x) {
            double dx = (x + 0.5 - cx) / rx;
            double d = std::sqrt(dx * dx + dy * dy);
            // d is 1 on the rim, and (d - 1) * rmin turns the excess into pixels along the shorter
            // radius. The rim itself gets 0.5; with a radius of 10, d = 1.02 is 0.2 pixels outside
            // and gets 0.3.
            double coverage = std::clamp(0.5 - (d - 1) * rmin, 0.0, 1.0);
            if (coverage > 0) Over(Pixel(x, y), c.r, c.g, c.b, c.a / 255.0 * coverage);
        }
    }
}

void Canvas::SoftEllipse(double cx, double cy, double rx, double ry, Color c, double softness) {
    if (rx <= 0 || ry <= 0 || c.a == 0) return;
    // The lower limit keeps the fade band from shrinking to zero width, which would divide by zero
    // in SmoothStep.
    softness = std::clamp(softness, 0.01, 1.0);
    int x0 = std::max(0, static_cast<int>(std::floor(cx - rx)));
    int x1 = std::min(width() - 1, static_cast<int>(std::ceil(cx + rx)));
    int y0 = std::max(0, static_cast<int>(std::floor(cy - ry)));
    int y1 = std::min(height() - 1, static_cast<int>(std::ceil(cy + ry)));
    for (int y = y0; y <= y1; ++y) {
        double dy = (y + 0.5 - cy) / ry;
        for (int x = x0; x <= x1; ++x) {
            double dx = (x + 0.5 - cx) / rx;
            double d = std::sqrt(dx * dx + dy * dy);
            // With softness 0.4 the colour is full up to d = 0.6, half at 0.8 and gone at 1, so
            // the bounding box needs no margin.
            double k = 1 - SmoothStep(1 - softness, 1, d);
            if (k > 0) Over(Pixel(x, y), c.r, c.g, c.b, c.a / 255.0 * k);
        }
    }
}

void Canvas::ApplyNoise(int x, int y, int w, int h, const Noise& noise, double cellX, double cellY,
                        double amount, int octaves) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(width(), x + w), y1 = std::min(height(), y + h);
    for (int row = y0; row < y1; ++row) {
        uint8_t* p = Pixel(0, row);
        for (int col = x0; col < x1; ++col) {
            // Noise is looked up by canvas position, not by position in the rectangle, so
            // neighbouring rectangles with the same settings join without a seam.
            double n = noise.Fractal(col / cellX, row / cellY, octaves);
            // Noise of 0.5 changes nothing; amount 0.2 with noise 0.75 gives a factor of 1.1.
            // Alpha is left alone.
            double f = 1 + amount * (n - 0.5) * 2;
            for (int k = 0; k < 3; ++k)
                p[col * 4 + k] = static_cast<uint8_t>(std::clamp(p[col * 4 + k] * f + 0.5, 0.0, 255.0));
        }
    }
}

void Canvas::Draw(const Canvas& src, int x, int y, double opacity) {
    // The visible part in source coordinates: at x = -3 copying starts from source column 3. With
    // no overlap the loops do not run.
    int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
    int sx1 = std::min(src.width(), width() - x), sy1 = std::min(src.height(), height() - y);
    for (int sy = sy0; sy < sy1; ++sy) {
        const uint8_t* s = src.Row(sy);
        uint8_t* d = Pixel(0, y + sy);
        for (int sx = sx0; sx < sx1; ++sx) {
            const uint8_t* sp = s + sx * 4;
            if (sp[3] == 0) continue;
            Over(d + (x + sx) * 4, sp[0], sp[1], sp[2], sp[3] / 255.0 * opacity);
        }
    }
}

void Canvas::FlipHorizontal() {
    for (int y = 0; y < height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(Pixel(0, y));
        // Swaps whole four-byte pixels so the channels stay together, and stops at width so row
        // padding is not moved in.
        std::reverse(row, row + width());
    }
}

Canvas Canvas::Clone() const { return Crop(0, 0, width(), height()); }

// The rectangle may reach outside the source; those pixels keep the transparent fill of the new
// canvas. Crop(-2, 0, 5, 1) on a wide canvas copies source columns 0 to 2 into columns 2 to 4.
Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int row = 0; row < h; ++row) {
        int sy = y + row;
        if (sy < 0 || sy >= height()) continue;
        int sx0 = std::max(0, x), sx1 = std::min(width(), x + w);
        if (sx1 > sx0)
            std::memcpy(out.Pixel(sx0 - x, row), Row(sy) + sx0 * 4, static_cast<size_t>(sx1 - sx0) * 4);
    }
    return out;
}

Canvas Canvas::Resized(int w, int h) const {
    Canvas out(w, h);
    double fx = static_cast<double>(width()) / w, fy = static_cast<double>(height()) / h;
    for (int dy = 0; dy < h; ++dy) {
        // Each target pixel averages a block of at least one source pixel, so enlarging repeats
        // pixels. Going from 10 rows to 4 gives the blocks 0-1, 2-4, 5-6 and 7-9.
        int ya = static_cast<int>(dy * fy), yb = std::max(ya + 1, static_cast<int>((dy + 1) * fy));
        yb = std::min(yb, height());
        for (int dx = 0; dx < w; ++dx) {
            int xa = static_cast<int>(dx * fx), xb = std::max(xa + 1, static_cast<int>((dx + 1) * fx));
            xb = std::min(xb, width());
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int sy = ya; sy < yb; ++sy) {
                const uint8_t* s = Row(sy);
                for (int sx = xa; sx < xb; ++sx, ++n) {
                    const uint8_t* p = s + sx * 4;
                    double pa = p[3];
                    // Weighting by alpha keeps the hidden colour of transparent pixels out of the
                    // mix: opaque red beside transparent black averages to pure red with alpha
                    // 128.
                    r += p[0] * pa;
                    g += p[1] * pa;
                    b += p[2] * pa;
                    a += pa;
                }
            }
            uint8_t* d = out.Pixel(dx, dy);
            if (a > 0) {
                d[0] = static_cast<uint8_t>(r / a + 0.5);
                d[1] = static_cast<uint8_t>(g / a + 0.5);
                d[2] = static_cast<uint8_t>(b / a + 0.5);
                d[3] = static_cast<uint8_t>(a / n + 0.5);
            } else {
                d[0] = d[1] = d[2] = d[3] = 0;
            }
        }
    }
    return out;
}

}  // namespace bake
