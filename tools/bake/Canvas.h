#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "tools/bake/Color.h"

namespace bake {

class Noise;

struct Point {
    double x = 0, y = 0;
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A small software rasteriser over an RGBA32 SDL_Surface (bytes R, G, B, A; origin top-left, y down).
// Every primitive is anti-aliased and blends with straight alpha over what is there.
class Canvas {
public:
    Canvas(int width, int height, Color fill = Color{0, 0, 0, 0});
    // Takes any surface and converts it to RGBA32; throws BakeError when SDL cannot.
    explicit Canvas(SurfacePtr surface);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&&) noexcept = default;
    Canvas& operator=(Canvas&&) noexcept = default;

    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    SDL_Surface* surface() const { return surface_.get(); }
    const uint8_t* Row(int y) const;
    Color Get(int x, int y) const;

    // Blends colour with its alpha scaled by coverage (0..1) into one pixel; outside is ignored.
    void Blend(int x, int y, Color c, double coverage = 1.0);
    void FillRect(double x, double y, double w, double h, Color c);
    void VerticalGradient(double x, double y, double w, double h, Color top, Color bottom);
    // Even-odd fill, 4 sub-scanlines per row with exact horizontal coverage.
    void FillPolygon(const std::vector<Point>& points, Color c);
    void FillEllipse(double cx, double cy, double rx, double ry, Color c);
    // An ellipse whose alpha fades to nothing from (1 - softness) of its radius outwards.
    void SoftEllipse(double cx, double cy, double rx, double ry, Color c, double softness);
    // Multiplies brightness by 1 + amount * (noise - 0.5) * 2 over a rectangle.
    void ApplyNoise(int x, int y, int w, int h, const Noise& noise, double cellX, double cellY,
                    double amount, int octaves = 3);
    void Draw(const Canvas& src, int x, int y, double opacity = 1.0);

    void FlipHorizontal();

    Canvas Clone() const;
    Canvas Crop(int x, int y, int w, int h) const;
    // Area-averaged resample (alpha-weighted), for thumbnails.
    Canvas Resized(int w, int h) const;

private:
    uint8_t* Pixel(int x, int y);
    void BlendSpan(int y, const std::vector<float>& coverage, int x0, int x1, Color c);
    SurfacePtr surface_;
};

}  // namespace bake
