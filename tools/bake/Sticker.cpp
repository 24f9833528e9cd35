/*
 * Gathers filled and cut-out shapes as coverage in two separate canvases and combines them only
 * when rendering. The order of calls therefore does not matter: a cut also removes shapes added
 * after it. Render turns the two into one mask, grows the mask into an outline, then paints
 * shadow, ink and gradient from back to front on a new canvas, so one shape can be rendered in
 * several styles.
 */
#include "tools/bake/Sticker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bake {

Sticker::Sticker(int width, int height) : fill_(width, height), holes_(width, height) {}

Sticker& Sticker::Add(const std::vector<Point>& outline) {
    fill_.FillPolygon(outline, Color{255, 255, 255, 255});
    return *this;
}
Sticker& Sticker::AddEllipse(double cx, double cy, double rx, double ry) {
    fill_.FillEllipse(cx, cy, rx, ry, Color{255, 255, 255, 255});
    return *this;
}
Sticker& Sticker::Cut(const std::vector<Point>& outline) {
    holes_.FillPolygon(outline, Color{255, 255, 255, 255});
    return *this;
}
Sticker& Sticker::CutEllipse(double cx, double cy, double rx, double ry) {
    holes_.FillEllipse(cx, cy, rx, ry, Color{255, 255, 255, 255});
    return *this;
}

Canvas Sticker::Render(const StickerStyle& style) const {
    const int w = fill_.width(), h = fill_.height();
    std::vector<float> shape(static_cast<size_t>(w) * h), outline(shape.size(), 0.0f);
    int top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const uint8_t* f = fill_.Row(y);
        const uint8_t* c = holes_.Row(y);
        for (int x = 0; x < w; ++x) {
            // Multiplying keeps soft edges on both sides: fill alpha 255 under a hole alpha of 51
            // leaves 1.0 * (1 - 0.2) = 0.8.
            float a = f[x * 4 + 3] / 255.0f * (1.0f - c[x * 4 + 3] / 255.0f);
            shape[static_cast<size_t>(y) * w + x] = a;
            if (a > 0) top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    // Outline: the shape grown by the stroke (maximum over a disc of offsets).
    int r = std::max(1, static_cast<int>(std::lround(style.stroke)));
    // For r = 1 this holds five offsets, the pixel and its four direct neighbours; the corners
    // fail 1 + 1 <= 1, which keeps the stroke round.
    std::vector<std::pair<int, int>> offsets;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r) offsets.push_back({dx, dy});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = shape[static_cast<size_t>(y) * w + x];
            if (a <= 0) continue;
            for (auto [dx, dy] : offsets) {
                int X = x + dx, Y = y + dy;
                if (X < 0 || Y < 0 || X >= w || Y >= h) continue;
                float& o = outline[static_cast<size_t>(Y) * w + X];
                o = std::max(o, a);
            }
        }
    Canvas out(w, h);
    // The shadow is the outline moved straight down: a stroke of 6 moves it 4 pixels, a stroke of
    // 1 moves it 1.
    int shift = std::max(1, r / 2 + 1);
    if (style.shadow)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sy = y - shift;
                if (sy < 0) continue;
                float a = outline[static_cast<size_t>(sy) * w + x];
                if (a > 0) out.Blend(x, y, style.ink.WithAlpha(0.28), a);
            }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = outline[static_cast<size_t>(y) * w + x];
            if (a > 0) out.Blend(x, y, style.ink, a);
        }
    // The gradient runs over the shape's own rows, not the canvas: with top 10 and bottom 110, row
    // 60 gets t = 0.5. The floor of 1 avoids dividing by zero for a one-row or empty shape.
    double span = std::max(1, bottom - top);
    for (int y = 0; y < h; ++y) {
        double t = std::clamp((y - top) / span, 0.0, 1.0);
        Color c = style.top.Lerp(style.bottom, t);
        // The white share falls from 0.28 at the top edge through 0.14 at t = 0.21 to nothing at
        // 0.42, so the gloss ends without a visible line.
        if (style.gloss && t < 0.42) c = c.Lerp(Color{255, 255, 255, c.a}, 0.28 * (1 - t / 0.42));
        for (int x = 0; x < w; ++x) {
            float a = shape[static_cast<size_t>(y) * w + x];
            if (a > 0) out.Blend(x, y, c, a);
        }
    }
    return out;
}

void Sticker::DrawOn(Canvas& target, int x, int y, const StickerStyle& style) const {
    target.Draw(Render(style), x, y);
}

}  // namespace bake
