/*
 * Paints a portrait scene from back to front: sky, light, clouds or specks, hills, objects and a
 * dark band at the bottom. Both public functions go through Scene and differ in seed, variant and
 * the splash flag. Positions and sizes are mostly fractions of the canvas, so the layout survives
 * scaling. One Rng is drawn from in sequence, so adding or moving a draw changes everything
 * painted after it for the same seed.
 */
#include "tools/bake/ThemeScenery.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/bake/Noise.h"
#include "tools/bake/ObjectArt.h"
#include "tools/bake/Rng.h"
#include "tools/bake/Shapes.h"

namespace bake {
namespace {

const Color kWhite{255, 255, 255, 255};

enum class Mood { Day, Snow, Night };

// The snow flag wins over sky brightness. Otherwise the channels of the top sky colour are added:
// (40, 50, 90) gives 180, below 200, so it is night.
Mood MoodOf(const ThemeRecipe& t) {
    if (t.skin.snow) return Mood::Snow;
    return t.skyTop.r + t.skyTop.g + t.skyTop.b < 200 ? Mood::Night : Mood::Day;
}

// A hill line across the picture from height `base` (fraction of the height) down to the bottom.
void Hills(Canvas& c, double base, double amplitude, Color color, Rng& rng) {
    // The two sine weights add up to 1, so the line stays within amplitude of base: 0.58 and 0.04
    // keep it between 0.54 and 0.62 of the height. A frequency of 2 makes one full wave across the
    // picture.
    const double w = c.width(), h = c.height();
    double f1 = rng.Range(1.5, 3.0), f2 = rng.Range(4.0, 7.0), p1 = rng.Range(0, 6.28),
           p2 = rng.Range(0, 6.28);
    std::vector<Point> pts;
    for (int i = 0; i <= 64; ++i) {
        double x = w * i / 64.0, u = static_cast<double>(i) / 64.0;
        double y = h * base - h * amplitude *
                                  (0.7 * std::sin(u * f1 * std::numbers::pi + p1) +
                                   0.3 * std::sin(u * f2 * std::numbers::pi + p2));
        pts.push_back({x, y});
    }
    pts.push_back({w, h});
    pts.push_back({0, h});
    c.FillPolygon(pts, color);
}

void Pine(Canvas& c, double x, double y, double size, Color green, bool snow) {
    c.FillRect(x - size * 0.06, y - size * 0.1, size * 0.12, size * 0.2, Color{110, 72, 44, 255});
    // Tiers go from the lowest and widest up, each overlapping the one before. For size 100 the
    // half widths are 42, 32 and 22, and the tip ends 140 above y, so a tree is taller than its
    // size.
    for (int k = 0; k < 3; ++k) {
        double top = y - size * (0.45 + 0.3 * k), half = size * (0.42 - 0.1 * k);
        c.FillPolygon(
            {{x, top - size * 0.35}, {x + half, top + size * 0.2}, {x - half, top + size * 0.2}},
            green.Shade(1 - 0.08 * k));
        if (snow)
            c.FillPolygon({{x, top - size * 0.35},
                           {x + half * 0.4, top - size * 0.12},
                           {x - half * 0.4, top - size * 0.12}},
                          kWhite);
    }
}

Canvas Scene(const ThemeRecipe& t, int variant, double scale, ObjectArt& art, uint64_t seed,
             bool splash) {
    // The minimums keep a very small scale from giving an unusably small canvas: 0.01 would make
    // the width 11, so 32 is used.
    int w = std::max(32, static_cast<int>(std::lround(ThemeScenery::kWidth * scale)));
    int h = std::max(56, static_cast<int>(std::lround(ThemeScenery::kHeight * scale)));
    Canvas c(w, h);
    Rng rng(seed);
    Mood mood = MoodOf(t);
    c.VerticalGradient(0, 0, w, h, t.skyTop, t.skyBottom);
    // Noise gets a seed derived from the scene's seed rather than a draw from rng, so texture does
    // not disturb the random sequence.
    c.ApplyNoise(0, 0, w, h, Noise(seed ^ 0xC10D), w / 3.0, h / 5.0, 0.05);

    // The light in the sky: a sun by day, a moon at night and in the snow.
    double lx = w * (variant % 2 ? 0.74 : 0.26), ly = h * 0.16, lr = w * 0.11;
    c.SoftEllipse(lx, ly, lr * 3.2, lr * 3.2, t.glow.WithAlpha(0.35), 1.0);
    c.FillEllipse(lx, ly, lr, lr,
                  mood == Mood::Day ? Color{255, 222, 110, 255} : Color{250, 244, 220, 255});
    // A second disc in nearly the sky's colour covers part of the moon and leaves a crescent.
    if (mood != Mood::Day)
        c.FillEllipse(lx + lr * 0.45, ly - lr * 0.2, lr * 0.85, lr * 0.85,
                      t.skyTop.Lerp(t.skyBottom, 0.12));

    // Clouds, snowflakes or stars in the air.
    for (int i = 0; i < (mood == Mood::Day ? 6 : 90); ++i) {
        double x = rng.Range(0, w), y = rng.Range(0, h * 0.55);
        if (mood == Mood::Day) {
            double r = w * rng.Range(0.05, 0.09);
            for (int k = -1; k <= 1; ++k)
                c.FillEllipse(x + k * r * 0.9, y - (k == 0) * r * 0.4, r, r * 0.7,
                              kWhite.WithAlpha(0.85));
        } else {
            double r = w * rng.Range(0.002, 0.007);
            c.FillEllipse(x, y, r, r, kWhite.WithAlpha(rng.Range(0.5, 0.95)));
        }
    }

    Color hills = t.hills;
    // Ridges are painted from far to near, with less sky colour mixed in each time (0.55, 0.25,
    // none), which gives depth.
    Hills(c, 0.58, 0.04, hills.Lerp(t.skyBottom, 0.55), rng);
    if (mood == Mood::Snow)
        for (int i = 0; i < 9; ++i)
            Pine(c, rng.Range(0, w), h * rng.Range(0.58, 0.64), w * rng.Range(0.1, 0.16),
                 Color{46, 110, 70, 255}, true);
    // Painted after the pines so that this ridge can cover their feet.
    Hills(c, 0.66, 0.035, hills.Lerp(t.skyBottom, 0.25), rng);
    Hills(c, 0.76, 0.03, hills, rng);
    c.ApplyNoise(0, h * 6 / 10, w, h * 4 / 10, Noise(seed ^ 0x9111), w / 6.0, h / 12.0, 0.06);

    // The theme's objects: one large in the middle of a splash, a scattered few otherwise.
    if (splash) {
        int size = std::max(8, static_cast<int>(w * 0.5));
        c.SoftEllipse(w / 2.0, h * 0.42, size * 0.9, size * 0.9, t.glow.WithAlpha(0.55), 1.0);
        c.Draw(art.Render(t.art.front(), size), (w - size) / 2,
               static_cast<int>(h * 0.42) - size / 2);
    }
    int count = splash ? 4 : 5;
    for (int i = 0; i < count; ++i) {
        // The theme needs at least one art code, for this modulo and for front() above. The
        // variant shifts the starting code: with four codes, variant 1 uses 1, 2, 3, 0, 1. A
        // splash starts one later because code 0 is already the large piece.
        const std::string& code =
            t.art[static_cast<size_t>(i + variant + (splash ? 1 : 0)) % t.art.size()];
        int size = std::max(8, static_cast<int>(w * rng.Range(0.16, 0.26)));
        double x = (i + 0.5) * w / count + rng.Range(-0.06, 0.06) * w - size / 2.0;
        double y = h * (i % 2 ? 0.30 : 0.50) + rng.Range(-0.05, 0.05) * h - size / 2.0;
        // size is at most 0.26 of the width on normal canvases, so the upper bound stays above the
        // lower one, as std::clamp requires.
        x = std::clamp(x, w * 0.02, w * 0.98 - size);
        // Of the four splash columns, the inner two centre near 0.375 and 0.625 of the width,
        // within 0.2 of the middle, so they move down to cover less of the large piece.
        if (splash && std::abs(x + size / 2.0 - w / 2.0) < w * 0.2) y += h * 0.26;
        c.SoftEllipse(x + size / 2.0, y + size * 0.95, size * 0.4, size * 0.09,
                      t.skin.ink.WithAlpha(0.25), 0.9);
        c.Draw(art.Render(code, size), static_cast<int>(x), static_cast<int>(y));
    }
    // Calm band for the progress bar.
    c.VerticalGradient(0, h * 0.82, w, h * 0.18, t.skin.ink.WithAlpha(0.0),
                       t.skin.ink.WithAlpha(0.45));
    return c;
}

}  // namespace

Canvas ThemeScenery::Loading(const ThemeRecipe& theme, int variant, double scale, ObjectArt& art,
                             uint64_t seed) {
    // Mixing the variant into the seed gives each variant its own random layout; its parity also
    // picks the side of the light, odd on the right.
    return Scene(theme, variant, scale, art, Rng::Mix(seed, static_cast<uint64_t>(variant)), false);
}

Canvas ThemeScenery::Splash(const ThemeRecipe& theme, double scale, ObjectArt& art, uint64_t seed) {
    return Scene(theme, 0, scale, art, Rng::Mix(seed, 0x5A1A5), true);
}

}  // namespace bake
