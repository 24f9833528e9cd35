/*
 * Paints the promotion pictures back to front, so the order of the draw calls is the order of the
 * layers. Full-screen pictures take their positions from LayoutOf, while the banner uses fractions
 * of its own width and height. Measures follow from the canvas size, which lets one set of
 * proportions serve each scale. A text whose pointer is null is simply left out, and the random
 * placement comes from the seed passed in.
 */
#include "tools/bake/HouseAdPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/bake/ObjectArt.h"
#include "tools/bake/Rng.h"
#include "tools/bake/Shapes.h"

namespace bake {
namespace {

const Color kWhite{255, 255, 255, 255};
const Color kShadow{0, 0, 0, 90};
const Color kPlayGreen{76, 175, 80, 255};
const Color kNightTop{38, 30, 74, 255};
const Color kNightBottom{16, 58, 88, 255};

int Px(double v) { return static_cast<int>(std::lround(v)); }

// A copy of `text` scaled to `height` pixels tall (the texts are rendered at full size).
Canvas TextAt(const Canvas& text, double height) {
    // The width follows the text's proportions: an 800x160 line at height 40 becomes 200x40. The
    // floor of 4 keeps tiny scales from asking for an empty canvas.
    int h = std::max(4, Px(height));
    int w = std::max(4, Px(text.width() * height / text.height()));
    return text.Resized(w, h);
}

// The text centred on (cx, cy) with a soft drop shadow.
void DrawText(Canvas& c, const Canvas& text, double cx, double cy, double height, double maxWidth) {
    // The height gives way when the line would be too wide: 800x160 text with height 100 and
    // maxWidth 400 gets h = 80, which is exactly 400 wide.
    double h = std::min(height, maxWidth * text.height() / text.width());
    Canvas scaled = TextAt(text, h);
    int x = Px(cx - scaled.width() / 2.0), y = Px(cy - scaled.height() / 2.0);
    int offset = std::max(1, Px(h * 0.05));
    // The shadow is made from a clone, so the scaled text keeps its own colours for the draw on
    // top.
    Canvas shadow = scaled.Clone();
    for (int yy = 0; yy < shadow.height(); ++yy)
        for (int xx = 0; xx < shadow.width(); ++xx) {
            Color p = shadow.Get(xx, yy);
            if (p.a) shadow.Blend(xx, yy, Color{0, 0, 0, 255}, 1.0);
        }
    c.Draw(shadow, x + offset, y + offset, 0.45);
    c.Draw(scaled, x, y);
}

void Art(Canvas& c, ObjectArt& art, const std::string& code, double cx, double cy, double size) {
    // The art is rendered at its final size instead of being resized, and cx, cy mark its centre
    // rather than its corner.
    int s = std::max(4, Px(size));
    c.Draw(art.Render(code, s), Px(cx - s / 2.0), Px(cy - s / 2.0));
}

// The call to action: a rounded green button with a white play triangle and a soft shadow.
void PlayButton(Canvas& c, double cx, double cy, double width, double height) {
    // A corner radius of half the height makes both ends full half circles.
    double r = height / 2;
    c.FillPolygon(Shapes::RoundRect(cx - width / 2 + height * 0.06, cy - r + height * 0.1, width, height, r), kShadow);
    c.FillPolygon(Shapes::RoundRect(cx - width / 2, cy - r, width, height, r), kPlayGreen);
    c.FillPolygon(Shapes::RoundRect(cx - width / 2 + r * 0.25, cy - r + height * 0.08, width - r * 0.5, height * 0.36,
                                    height * 0.18),
                  kWhite.WithAlpha(0.18));
    // For a button 100 high, t is 32: the triangle is 64 tall and runs from 25.6 left of the
    // centre to 35.2 right of it.
    double t = height * 0.32;
    c.FillPolygon({{cx - t * 0.8, cy - t}, {cx + t * 1.1, cy}, {cx - t * 0.8, cy + t}}, kWhite);
}

void Magnifier(Canvas& c, double cx, double cy, double r) {
    c.FillEllipse(cx, cy, r, r, kWhite.WithAlpha(0.22));
    c.FillPolygon(Shapes::Ring(cx, cy, r, r * 0.84), Color{90, 60, 40, 255});
    c.FillPolygon(Shapes::Ring(cx, cy, r * 0.9, r * 0.84), kWhite.WithAlpha(0.7));
    // As y grows downwards, this angle points the handle to the lower right. It starts at 0.98 of
    // the radius, inside the rim's outer edge, so no gap shows between them.
    double a = std::numbers::pi / 4;
    Point from{cx + std::cos(a) * r * 0.98, cy + std::sin(a) * r * 0.98};
    Point to{cx + std::cos(a) * r * 1.9, cy + std::sin(a) * r * 1.9};
    c.FillPolygon(Shapes::Thick(from, to, r * 0.28), Color{90, 60, 40, 255});
}

struct Layout {
    double w, h, unit;  // unit: the width of a 9:16 column that fits, so tablets do not stretch
    double titleY, windowTop, windowBottom, stripY, buttonY;
};

// Heights are fractions of the canvas, while sizes are meant to use unit. A 1080x1920 canvas has
// unit 1080, and 1080x2340 has 1080 too; 1536x2048 is limited by its height to 1152.
Layout LayoutOf(const Canvas& c) {
    Layout l;
    l.w = c.width();
    l.h = c.height();
    l.unit = std::min(l.w, l.h * 9.0 / 16.0);
    l.titleY = l.h * 0.085;
    l.windowTop = l.h * 0.16;
    l.windowBottom = l.h * 0.68;
    l.stripY = l.h * 0.76;
    l.buttonY = l.h * 0.885;
    return l;
}

// Fills the whole rounded area and not just a border, so it has to be drawn before the window's
// contents. The radius r must match the one used for the mask in Story, or the rim's width would
// vary at the corners.
void Frame(Canvas& c, const Layout& l, double x, double w, Color rim) {
    double r = l.unit * 0.05;
    double frame = l.unit * 0.018;
    c.FillPolygon(Shapes::RoundRect(x - frame + l.unit * 0.01, l.windowTop - frame + l.unit * 0.02, w + 2 * frame,
                                    l.windowBottom - l.windowTop + 2 * frame, r + frame),
                  kShadow);
    c.FillPolygon(Shapes::RoundRect(x - frame, l.windowTop - frame, w + 2 * frame,
                                    l.windowBottom - l.windowTop + 2 * frame, r + frame),
                  rim);
}

Canvas Blank(HouseAdSize size, double scale) {
    return Canvas(HouseAdPainter::Scaled(size.width, scale), HouseAdPainter::Scaled(size.height, scale));
}

}  // namespace

// Both the canvases and the sizes written to the index come from this rounding, so the two agree.
// At scale 0.5 a side of 1080 gives 540; results below 8 are raised to 8.
int HouseAdPainter::Scaled(int side, double scale) { return std::max(8, Px(side * scale)); }

Canvas HouseAdPainter::Story(const StoryRecipe& story, HouseAdSize size, double scale, const HouseAdTexts& texts,
                             ObjectArt& art, uint64_t seed) {
    Canvas c = Blank(size, scale);
    const Palette& p = story.palette;
    Layout l = LayoutOf(c);
    c.VerticalGradient(0, 0, l.w, l.h, p.top.Lerp(kWhite, 0.15), p.bottom.Shade(0.8));
    // Soft light behind the title and the window.
    c.SoftEllipse(l.w / 2, l.h * 0.35, l.w * 0.7, l.h * 0.35, kWhite.WithAlpha(0.25), 0.8);
    if (texts.title) DrawText(c, *texts.title, l.w / 2, l.titleY, l.unit * 0.14, l.w * 0.8);

    // The window into the setting: its wall and floor, and its objects scattered about.
    double wx = (l.w - l.unit * 0.86) / 2, ww = l.unit * 0.86, wh = l.windowBottom - l.windowTop;
    Frame(c, l, wx, ww, p.accent);
    // The scene is painted on its own canvas, with its own origin, so that its corners can be cut
    // before it is placed in the frame.
    Canvas scene(std::max(4, Px(ww)), std::max(4, Px(wh)));
    scene.VerticalGradient(0, 0, scene.width(), scene.height() * 0.62, p.top, p.bottom);
    // The extra pixel of height keeps rounding from leaving an unpainted line at the bottom.
    scene.VerticalGradient(0, scene.height() * 0.62, scene.width(), scene.height() * 0.38 + 1, p.floor, p.floorDark);
    Rng rng(seed);
    const auto& objects = story.objects;
    double objectSize = ww * 0.17;
    int count = std::min<int>(14, static_cast<int>(objects.size()));
    std::vector<Point> placed;
    for (int i = 0; i < count; ++i) {
        // Of a few random spots, the one farthest from the objects already there: scattered, not piled.
        double x = 0, y = 0, best = -1;
        for (int k = 0; k < 12; ++k) {
            // The margin of 0.6 object sizes is a little more than half of the largest object
            // drawn below (1.15 / 2 = 0.575), so objects stay inside the scene.
            double cx = rng.Range(objectSize * 0.6, scene.width() - objectSize * 0.6);
            double cy = rng.Range(objectSize * 0.6, scene.height() - objectSize * 0.6);
            // With nothing placed yet each candidate scores 1e18, and the strict comparison keeps
            // the first one. The other tries still draw from rng, so they shape the numbers that
            // follow.
            double nearest = 1e18;
            for (const auto& q : placed) nearest = std::min(nearest, std::hypot(cx - q.x, cy - q.y));
            if (nearest > best) {
                best = nearest;
                x = cx;
                y = cy;
            }
        }
        double s = objectSize * rng.Range(0.75, 1.15);
        Art(scene, art, objects[static_cast<size_t>(i)].code, x, y, s);
        placed.push_back({x, y});
    }
    // Rounded corners: only what lies inside the rounded window is drawn.
    Canvas masked(scene.width(), scene.height());
    Canvas mask(scene.width(), scene.height());
    mask.FillPolygon(Shapes::RoundRect(0, 0, scene.width(), scene.height(), l.unit * 0.05), kWhite);
    for (int y = 0; y < scene.height(); ++y)
        for (int x = 0; x < scene.width(); ++x) {
            Color m = mask.Get(x, y);
            if (!m.a) continue;
            Color s = scene.Get(x, y);
            // The mask's alpha becomes the coverage: 255 copies the scene's colour in full, 128
            // blends it at about half, and pixels with 0 were skipped above.
            masked.Blend(x, y, Color{s.r, s.g, s.b, 255}, m.a / 255.0);
        }
    c.Draw(masked, Px(wx), Px(l.windowTop));
    // The glass over one of the objects, as if it had just been found.
    if (!placed.empty()) {
        // The spot is in scene coordinates, so the window's origin is added to it. The glass goes
        // on the main canvas after masking and may therefore reach over the frame.
        const Point& found = placed[static_cast<size_t>(rng.Int(0, static_cast<int>(placed.size()) - 1))];
        Magnifier(c, wx + found.x, l.windowTop + found.y, objectSize * 0.75);
    }
    // The story's number in a badge on the window's corner.
    if (texts.number) {
        double r = l.unit * 0.075;
        // The centre lies 0.9 radii in from the corner, so the badge sticks out of the window by a
        // tenth of its radius. Longer numbers shrink to fit the width limit of 1.3 radii.
        double bx = wx + r * 0.9, by = l.windowTop + r * 0.9;
        c.FillEllipse(bx + r * 0.08, by + r * 0.12, r, r, kShadow);
        c.FillEllipse(bx, by, r, r, p.accent.Shade(0.85));
        c.FillPolygon(Shapes::Ring(bx, by, r, r * 0.88), kWhite);
        DrawText(c, *texts.number, bx, by, r * 1.2, r * 1.3);
    }

    // The wanted strip: four of the objects in white cards.
    double card = l.unit * 0.17, gap = l.unit * 0.035;
    // Centres a row of four: with unit 1080 the cards are 183.6 wide and the gaps 37.8, so the row
    // takes 847.8 and starts at 116.1. Fewer objects fill it from the left.
    double stripX = l.w / 2 - (4 * card + 3 * gap) / 2;
    for (int i = 0; i < 4 && i < static_cast<int>(objects.size()); ++i) {
        double x = stripX + i * (card + gap);
        c.FillPolygon(Shapes::RoundRect(x + card * 0.04, l.stripY - card / 2 + card * 0.06, card, card, card * 0.2),
                      kShadow);
        c.FillPolygon(Shapes::RoundRect(x, l.stripY - card / 2, card, card, card * 0.2), kWhite.WithAlpha(0.92));
        Art(c, art, objects[static_cast<size_t>(i)].code, x + card / 2, l.stripY, card * 0.72);
    }
    PlayButton(c, l.w / 2, l.buttonY, l.unit * 0.5, l.unit * 0.17);
    return c;
}

Canvas HouseAdPainter::Endless(const std::vector<std::string>& codes, HouseAdSize size, double scale,
                               const HouseAdTexts& texts, ObjectArt& art, uint64_t seed) {
    Canvas c = Blank(size, scale);
    Layout l = LayoutOf(c);
    c.VerticalGradient(0, 0, l.w, l.h, kNightTop, kNightBottom);
    c.SoftEllipse(l.w / 2, l.h * 0.42, l.w * 0.8, l.h * 0.3, Color{255, 210, 120, 70}, 0.9);
    if (texts.title) DrawText(c, *texts.title, l.w / 2, l.titleY, l.unit * 0.14, l.w * 0.8);
    if (texts.subtitle) DrawText(c, *texts.subtitle, l.w / 2, l.titleY + l.unit * 0.14, l.unit * 0.08, l.w * 0.7);

    // A packed field of objects, as the endless run fills the screen.
    double top = l.windowTop + l.unit * 0.08, bottom = l.windowBottom + l.unit * 0.05;
    double cell = l.unit * 0.135;
    // Half a cell is kept free across the width. A 1080x1920 canvas has cells of 145.8, which
    // gives 6 columns and 6 rows; x0 then centres the grid, with the first column at 175.5.
    int cols = std::max(1, static_cast<int>((l.w - cell * 0.5) / cell));
    int rows = std::max(1, static_cast<int>((bottom - top) / cell));
    double x0 = (l.w - cols * cell) / 2 + cell / 2;
    Rng rng(seed);
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < cols; ++k) {
            // Leaves only the inner loop, but with no codes that happens in each row, so no index
            // is ever drawn from an empty range.
            if (codes.empty()) break;
            const std::string& code = codes[static_cast<size_t>(rng.Int(0, static_cast<int>(codes.size()) - 1))];
            double jitter = cell * 0.08;
            // An object reaches at most 0.45 cells from its centre and moves by up to 0.08, so
            // direct neighbours overlap by 0.06 cells at worst.
            Art(c, art, code, x0 + k * cell + rng.Range(-jitter, jitter), top + cell / 2 + r * cell + rng.Range(-jitter, jitter),
                cell * rng.Range(0.72, 0.9));
        }
    // The countdown ring: a clock three quarters full.
    double rr = l.unit * 0.1, cx = l.w / 2, cy = std::min(l.stripY, top + rows * cell + rr * 1.4);
    c.FillEllipse(cx, cy + rr * 0.1, rr * 1.08, rr * 1.08, kShadow);
    c.FillEllipse(cx, cy, rr, rr, kWhite);
    c.FillPolygon(Shapes::Wedge(cx, cy, rr * 0.86, -std::numbers::pi / 2, std::numbers::pi), Color{255, 152, 0, 255});
    // This smaller disc covers the middle of the wedge and leaves a band from 0.55 to 0.86 of the
    // radius.
    c.FillEllipse(cx, cy, rr * 0.55, rr * 0.55, kWhite);
    PlayButton(c, l.w / 2, l.buttonY, l.unit * 0.5, l.unit * 0.17);
    return c;
}

Canvas HouseAdPainter::Banner(const std::vector<StoryRecipe>& stories, double scale, const HouseAdTexts& texts,
                              ObjectArt& art) {
    Canvas c = Blank(kBanner, scale);
    double w = c.width(), h = c.height();
    Color left = stories.empty() ? kNightTop : stories.front().palette.accent;
    Color right = stories.empty() ? kNightBottom : stories.back().palette.accent;
    // The gradient call only blends downwards, so the blend from left to right is made of
    // one-pixel columns, with t going from 0 at the first to 1 at the last.
    for (int x = 0; x < c.width(); ++x) {
        double t = x / std::max(1.0, w - 1);
        c.VerticalGradient(x, 0, 1, h, left.Lerp(right, t).Lerp(kWhite, 0.1), left.Lerp(right, t).Shade(0.75));
    }
    if (texts.title) DrawText(c, *texts.title, w * 0.19, h * 0.5, h * 0.42, w * 0.32);
    // One object of each story in a row of white discs, between the title and the button.
    double slot = w * 0.42 / std::max<size_t>(1, stories.size());
    double disc = std::min(slot * 0.84, h * 0.74);
    for (size_t i = 0; i < stories.size(); ++i) {
        double cx = w * 0.37 + slot * (i + 0.5);
        c.FillEllipse(cx, h / 2, disc / 2, disc / 2, kWhite.WithAlpha(0.9));
        if (!stories[i].objects.empty()) Art(c, art, stories[i].objects.front().code, cx, h / 2, disc * 0.7);
    }
    PlayButton(c, w * 0.895, h / 2, std::min(h * 0.95, w * 0.15), h * 0.6);
    return c;
}

}  // namespace bake
