/*
 * Paints the backdrop of a stage from far to near and returns a layout of where things can stand.
 * Paint picks one scene by the story's setting; the scene draws with the furniture helpers, which
 * add their own surfaces to the layout, and adds its open areas itself. A surface is a left end, a
 * right end and a height; an area is x, y, width and height. Most sizes are fractions of the
 * canvas, so a scene scales with it. Paint and PaintOverlay draw from the same generator, so an
 * added or removed draw changes everything random after it.
 */
#include "tools/bake/ScenePainter.h"

#include <algorithm>
#include <cmath>

#include "tools/bake/Noise.h"

namespace bake {
namespace {
constexpr double kPi = 3.14159265358979323846;
const Color kBlack{0, 0, 0, 255};
const Color kWhite{255, 255, 255, 255};
}  // namespace

SceneLayout ScenePainter::Paint(Canvas& c) {
    const std::string& s = story_.setting;
    // The last branch has no test of its own, so any setting not named above it gets the winter
    // village.
    SceneLayout layout = s == "kitchen"          ? Kitchen(c)
                         : s == "attic"          ? Attic(c)
                         : s == "garden"         ? Garden(c)
                         : s == "market"         ? Market(c)
                         : s == "beach"          ? Beach(c)
                         : s == "forest_camp"    ? ForestCamp(c)
                                                 : WinterVillage(c);
    // A soft darkening towards the top and bottom edges, as a painter's vignette.
    double W = c.width(), H = c.height();
    // Both gradients fade to zero alpha on the inner side, so no edge shows where they end. They
    // come after the scene because they must darken all of it.
    c.VerticalGradient(0, 0, W, H * 0.08, kBlack.WithAlpha(0.25), kBlack.WithAlpha(0));
    c.VerticalGradient(0, H * 0.92, W, H * 0.08, kBlack.WithAlpha(0), kBlack.WithAlpha(0.3));
    return layout;
}

// Kept apart from Paint so that whatever is drawn between the two calls ends up beneath the snow
// or dust. Settings without an overlay use no random numbers here.
void ScenePainter::PaintOverlay(Canvas& c) {
    double W = c.width(), H = c.height();
    if (story_.setting == "winter_village") {
        // The count follows the area to keep the density equal at every size: 1080 x 1920 gives
        // 2073600 / 9000, cut down to 230 flakes.
        int flakes = static_cast<int>(W * H / 9000);
        for (int i = 0; i < flakes; ++i) {
            double r = W * rng_.Range(0.0015, 0.004);
            c.SoftEllipse(rng_.Range(0, W), rng_.Range(0, H), r, r, kWhite.WithAlpha(0.8), 0.6);
        }
    } else if (story_.setting == "attic" || story_.setting == "forest_camp") {
        int motes = static_cast<int>(W * H / 40000);
        for (int i = 0; i < motes; ++i) {
            double r = W * rng_.Range(0.001, 0.003);
            // Dust stays in the upper 70% of the picture.
            c.SoftEllipse(rng_.Range(0, W), rng_.Range(0, H * 0.7), r, r, Color{255, 230, 170, 120}, 0.8);
        }
    }
}

// Lays noise over the whole canvas, so it also grains whatever the scene has painted before the
// call. Takes one number from the generator as the noise seed; cellX and cellY set the grain size
// in pixels.
void ScenePainter::Texture(Canvas& c, double amount, double cellX, double cellY) {
    Noise noise(rng_.Next());
    c.ApplyNoise(0, 0, c.width(), c.height(), noise, cellX, cellY, amount);
}

// Paints a wall shelf with its shadow first, so that the board covers the shadow's middle. Here y
// is the top of the board, and the brackets reach down to y + 3 * thick.
void ScenePainter::Shelf(Canvas& c, SceneLayout& l, double x, double y, double w, double thick, Color wood) {
    c.SoftEllipse(x + w / 2, y + thick * 2, w * 0.55, thick * 2.2, kBlack.WithAlpha(0.3), 0.9);
    c.FillRect(x, y, w, thick, wood);
    c.FillRect(x, y, w, thick * 0.25, wood.Shade(1.25));
    // The bracket is a triangle with its upright side at 13% of the width; the next one mirrors it
    // at 87%.
    c.FillPolygon({{x + w * 0.1, y + thick}, {x + w * 0.13, y + thick}, {x + w * 0.13, y + thick * 3}}, wood.Shade(0.7));
    c.FillPolygon({{x + w * 0.9, y + thick}, {x + w * 0.87, y + thick}, {x + w * 0.87, y + thick * 3}}, wood.Shade(0.7));
    // Objects stand a little below the board's top edge and keep 3% away from the ends: x = 100, w
    // = 200 gives 106 to 294.
    l.surfaces.push_back({x + w * 0.03, x + w * 0.97, y + thick * 0.3});
}

// The height h includes the legs, and the top takes 12% of it: with h = 100 the top is 12 high and
// the legs 88. The stage scenes also use it for stall counters and the camp's log seat.
void ScenePainter::Table(Canvas& c, SceneLayout& l, double x, double y, double w, double h, Color wood) {
    double leg = w * 0.04, top = h * 0.12, inset = w * 0.06;
    c.SoftEllipse(x + w / 2, y + h, w * 0.6, h * 0.12, kBlack.WithAlpha(0.35), 0.8);
    for (double lx : {x + inset, x + w - inset - leg}) c.FillRect(lx, y + top, leg, h - top, wood.Shade(0.65));
    // The far edge is drawn 3% wider on each side than the near one, so the painted table is
    // slightly wider than w.
    c.FillPolygon({{x - w * 0.03, y}, {x + w * 1.03, y}, {x + w, y + top}, {x, y + top}}, wood);
    c.FillRect(x, y + top * 0.7, w, top * 0.3, wood.Shade(0.75));
    l.surfaces.push_back({x + w * 0.02, x + w * 0.98, y + top * 0.4});
}

// Only the front face is w by h. The lid and the right side reach a further 12% to the right and
// upwards, so leave room for them when placing a box.
void ScenePainter::Box(Canvas& c, SceneLayout& l, double x, double y, double w, double h, Color col) {
    c.SoftEllipse(x + w / 2, y + h, w * 0.6, h * 0.1, kBlack.WithAlpha(0.35), 0.8);
    c.FillRect(x, y, w, h, col);
    c.FillPolygon({{x, y}, {x + w * 0.12, y - h * 0.12}, {x + w * 1.12, y - h * 0.12}, {x + w, y}}, col.Shade(1.2));
    c.FillPolygon({{x + w, y}, {x + w * 1.12, y - h * 0.12}, {x + w * 1.12, y + h * 0.88}, {x + w, y + h}}, col.Shade(0.7));
    c.FillRect(x + w * 0.45, y, w * 0.1, h, col.Shade(0.85));
    // The line lies on the slanted lid, 5% of h above the front edge. The slant has moved it right
    // by 5% of w at that height, hence 0.05 to 1.05.
    l.surfaces.push_back({x + w * 0.05, x + w * 1.05, y - h * 0.05});
}

// Stands on baseY and is h high. Four overlapping tiers are painted from the tip down, each lower
// one covering the foot of the one above.
void ScenePainter::Pine(Canvas& c, double x, double baseY, double h, Color col, bool snow) {
    double w = h * 0.45;
    c.FillRect(x - w * 0.06, baseY - h * 0.15, w * 0.12, h * 0.15, Color{90, 60, 40, 255});
    for (int i = 0; i < 4; ++i) {
        // For h = 100 the first tier spans 100 to 48 above the base and the last 40 to 12, while
        // the half width grows from 11.25 to 34.2.
        double top = baseY - h + h * 0.2 * i, bottom = baseY - h * 0.12 - h * 0.12 * (3 - i);
        double half = w * (0.25 + 0.17 * i);
        // Each tier gets a different shade, or the overlapping triangles would merge into one
        // shape.
        Color layer = col.Shade(0.85 + 0.07 * i);
        c.FillPolygon({{x, top}, {x + half, bottom}, {x - half, bottom}}, layer);
        // The cap uses 35% of both the tier's height and its half width, so its sides run exactly
        // along the tier's edges.
        if (snow)
            c.FillPolygon({{x, top}, {x + half * 0.35, top + (bottom - top) * 0.35},
                           {x - half * 0.35, top + (bottom - top) * 0.35}},
                          kWhite.WithAlpha(0.9));
    }
}

// Wall, window and shelves fill the top 62%, with the counter in front of the wall's lower part.
// The floor comes after the counter and the table after the floor, since each covers part of what
// is behind it.
SceneLayout ScenePainter::Kitchen(Canvas& c) {
    SceneLayout l;
    const Palette& p = story_.palette;
    double W = c.width(), H = c.height(), floorY = H * 0.62;
    c.VerticalGradient(0, 0, W, floorY, p.top, p.bottom);
    double tile = W / 14;
    for (double y = H * 0.3; y < floorY; y += tile) c.FillRect(0, y, W, 2, p.bottom.Shade(0.85));
    for (double x = 0; x < W; x += tile) c.FillRect(x, H * 0.3, 2, floorY - H * 0.3, p.bottom.Shade(0.85));
    // Window with sky and curtains.
    double wx = W * rng_.Range(0.3, 0.5), wy = H * 0.06, ww = W * 0.32, wh = H * 0.16;
    // The frame is a fixed 10 pixels wide at every picture size.
    c.FillRect(wx - 10, wy - 10, ww + 20, wh + 20, kWhite.Shade(0.9));
    c.VerticalGradient(wx, wy, ww, wh, Color{120, 180, 230, 255}, Color{210, 235, 250, 255});
    c.FillRect(wx + ww / 2 - 4, wy, 8, wh, kWhite.Shade(0.9));
    c.FillPolygon({{wx - W * 0.04, wy - 12}, {wx + ww * 0.25, wy - 12}, {wx, wy + wh * 1.1}, {wx - W * 0.05, wy + wh * 1.1}}, p.accent);
    c.FillPolygon({{wx + ww * 0.75, wy - 12}, {wx + ww + W * 0.04, wy - 12}, {wx + ww + W * 0.05, wy + wh * 1.1}, {wx + ww, wy + wh * 1.1}}, p.accent);
    // Upper cabinets and shelves on the wall.
    c.FillRect(0, 0, wx - W * 0.07, H * 0.2, p.floor.Shade(1.1));
    // The door panel starts 2% from the left and ends 2% of the width before the cabinet does,
    // wherever the window has put that edge.
    c.FillRect(W * 0.02, H * 0.02, wx - W * 0.11, H * 0.16, p.floor.Shade(1.25));
    Shelf(c, l, W * 0.04, H * 0.26, W * 0.4, H * 0.012, p.floor);
    Shelf(c, l, W * 0.56, H * 0.27, W * 0.4, H * 0.012, p.floor);
    Shelf(c, l, W * 0.6, H * 0.17, W * 0.36, H * 0.012, p.floor);
    // Counter with drawers.
    double counterY = H * 0.44;
    c.FillRect(0, counterY, W, floorY - counterY, p.floor.Shade(1.15));
    c.FillRect(0, counterY - H * 0.015, W, H * 0.02, p.bottom.Shade(0.7));
    // Five doors fit: they start at 2%, 22%, 42%, 62% and 82% of the width, and the last ends at
    // 99%.
    for (double x = W * 0.02; x < W; x += W * 0.2) {
        c.FillRect(x, counterY + H * 0.03, W * 0.17, floorY - counterY - H * 0.05, p.floor.Shade(1.3));
        c.FillEllipse(x + W * 0.085, counterY + H * 0.05, W * 0.012, W * 0.012, p.accent.Shade(0.8));
    }
    // This height falls inside the worktop strip, which runs from 1.5% above counterY to 0.5%
    // below it.
    l.surfaces.push_back({W * 0.02, W * 0.98, counterY - H * 0.01});
    // Chequered floor.
    c.VerticalGradient(0, floorY, W, H - floorY, p.floorDark, p.floor);
    double cell = W / 9;
    for (int row = 0; row * cell < H - floorY; ++row)
        for (int col = 0; col * cell < W; ++col)
            if ((row + col) % 2 == 0) c.FillRect(col * cell, floorY + row * cell, cell, cell, kWhite.WithAlpha(0.12));
    // At its furthest right the table starts at 30% and ends at 85% of the width.
    Table(c, l, W * rng_.Range(0.15, 0.3), H * 0.74, W * 0.55, H * 0.16, p.floor.Shade(0.9));
    // Open floor from 66% to 97% of the height, which leaves a margin at the bottom edge.
    l.areas.push_back({W * 0.03, floorY + H * 0.04, W * 0.94, H - floorY - H * 0.07});
    Texture(c, 0.08, W * 0.02, W * 0.02);
    return l;
}

// The plank wall gets its own grain before the roof, window and shelves are painted, so those stay
// free of the streaks. The boxes come after the floor because they stand on its upper edge.
SceneLayout ScenePainter::Attic(Canvas& c) {
    SceneLayout l;
    const Palette& p = story_.palette;
    double W = c.width(), H = c.height(), floorY = H * 0.6;
    c.VerticalGradient(0, 0, W, floorY, p.top, p.bottom);
    double plank = W / 11;
    for (double x = 0; x < W; x += plank) {
        // Each plank stops 3 pixels short, and the next call fills that gap with a dark joint.
        c.FillRect(x, 0, plank - 3, floorY, p.top.Shade(rng_.Range(0.85, 1.1)));
        c.FillRect(x + plank - 3, 0, 3, floorY, p.bottom.Shade(0.6));
    }
    Noise grain(rng_.Next());
    // Cells far taller than they are wide stretch the noise into upright streaks like wood grain,
    // and the height stops it at the floor line.
    c.ApplyNoise(0, 0, static_cast<int>(W), static_cast<int>(floorY), grain, W * 0.01, H * 0.2, 0.18);
    // Slanted roof beams from the top corners.
    c.FillPolygon({{0, 0}, {W * 0.35, 0}, {0, H * 0.3}}, p.floorDark);
    c.FillPolygon({{W, 0}, {W * 0.65, 0}, {W, H * 0.3}}, p.floorDark);
    // A strip along the slanted edge of the dark corner, 3% wider at both ends, reads as the
    // beam's face.
    c.FillPolygon({{0, H * 0.3}, {W * 0.35, 0}, {W * 0.38, 0}, {0, H * 0.33}}, p.floor.Shade(1.2));
    c.FillPolygon({{W, H * 0.3}, {W * 0.65, 0}, {W * 0.62, 0}, {W, H * 0.33}}, p.floor.Shade(1.2));
    // Round window and its beam of light.
    double cx = W * 0.5, cy = H * 0.12, r = W * 0.1;
    c.FillEllipse(cx, cy, r * 1.15, r * 1.15, p.floorDark);
    c.FillEllipse(cx, cy, r, r, Color{250, 235, 190, 255});
    c.FillRect(cx - 4, cy - r, 8, r * 2, p.floorDark);
    c.FillRect(cx - r, cy - 4, r * 2, 8, p.floorDark);
    // An alpha of 40 out of 255 lets the planks show through the light.
    c.FillPolygon({{cx - r, cy}, {cx + r, cy}, {cx + W * 0.35, H * 0.95}, {cx - W * 0.2, H * 0.95}}, Color{255, 240, 200, 40});
    Shelf(c, l, W * 0.05, H * 0.3, W * 0.3, H * 0.012, p.floor);
    Shelf(c, l, W * 0.65, H * 0.34, W * 0.3, H * 0.012, p.floor);
    Shelf(c, l, W * 0.62, H * 0.47, W * 0.34, H * 0.012, p.floor);
    // Floor boards.
    c.VerticalGradient(0, floorY, W, H - floorY, p.floorDark, p.floor);
    for (double y = floorY; y < H; y += H * 0.035) c.FillRect(0, y, W, 2, p.floorDark.Shade(0.7));
    // Both boxes end at 60% of the height, which is floorY: 0.5 + 0.1 here and 0.53 + 0.07 for the
    // next.
    Box(c, l, W * 0.06, H * 0.5, W * 0.22, H * 0.1, p.accent.Shade(0.8));
    Box(c, l, W * 0.3, H * 0.53, W * 0.16, H * 0.07, p.accent);
    // An old trunk.
    double tx = W * 0.55, ty = H * 0.72, tw = W * 0.34, th = H * 0.1;
    c.SoftEllipse(tx + tw / 2, ty + th, tw * 0.6, th * 0.12, kBlack.WithAlpha(0.4), 0.8);
    c.FillRect(tx, ty, tw, th, p.floor.Shade(0.8));
    // The ellipse is centred on the trunk's top edge, so its upper half makes the domed lid.
    c.FillEllipse(tx + tw / 2, ty, tw / 2, th * 0.3, p.floor.Shade(0.95));
    c.FillRect(tx + tw * 0.45, ty + th * 0.1, tw * 0.1, th * 0.3, p.accent);
    // Below the crown of the lid, which rises 0.3 of th; the ends are cut by 10% because the dome
    // falls away there.
    l.surfaces.push_back({tx + tw * 0.1, tx + tw * 0.9, ty - th * 0.2});
    l.areas.push_back({W * 0.03, floorY + H * 0.05, W * 0.94, H - floorY - H * 0.08});
    Texture(c, 0.1, W * 0.015, W * 0.015);
    return l;
}

// Sky, sun and clouds come first, then the hills, and the lawn covers the hills' lower halves. The
// tree, fence, path and flower beds are painted over the lawn in that order.
SceneLayout ScenePainter::Garden(Canvas& c) {
    SceneLayout l;
    const Palette& p = story_.palette;
    double W = c.width(), H = c.height(), groundY = H * 0.32;
    // The sky runs 5% past the horizon, and the lawn painted later covers the extra strip.
    c.VerticalGradient(0, 0, W, groundY + H * 0.05, p.top, p.bottom);
    c.SoftEllipse(W * 0.8, H * 0.07, W * 0.2, W * 0.2, Color{255, 245, 200, 200}, 0.8);
    c.FillEllipse(W * 0.8, H * 0.07, W * 0.06, W * 0.06, Color{255, 235, 150, 255});
    for (int i = 0; i < 4; ++i) {
        double x = rng_.Range(0, W), y = rng_.Range(H * 0.03, H * 0.15);
        // Four overlapping puffs in a row make one cloud; the small random shifts keep its outline
        // uneven.
        for (int k = 0; k < 4; ++k)
            c.SoftEllipse(x + k * W * 0.05, y + rng_.Range(-10, 10), W * 0.07, W * 0.035, kWhite.WithAlpha(0.8), 0.5);
    }
    // Centred 2% below the horizon with a vertical radius of 8%, so the hill shows 6% above it.
    c.FillEllipse(W * 0.2, groundY + H * 0.02, W * 0.6, H * 0.08, p.floor.Shade(1.15));
    c.FillEllipse(W * 0.85, groundY + H * 0.03, W * 0.5, H * 0.07, p.floor.Shade(1.05));
    c.VerticalGradient(0, groundY, W, H - groundY, p.floor, p.floorDark);
    // A tree on one side.
    double tx = W * (rng_.Chance(0.5) ? 0.15 : 0.85);
    c.FillPolygon({{tx - W * 0.03, groundY + H * 0.05}, {tx + W * 0.03, groundY + H * 0.05}, {tx + W * 0.015, H * 0.1}, {tx - W * 0.015, H * 0.1}}, Color{110, 75, 50, 255});
    for (int i = 0; i < 9; ++i)
        c.FillEllipse(tx + rng_.Range(-W * 0.15, W * 0.15), rng_.Range(H * 0.04, H * 0.16), W * 0.1, W * 0.08,
                      p.floorDark.Shade(rng_.Range(0.8, 1.3)));
    // Fence.
    for (double x = 0; x < W; x += W * 0.06) {
        // The triangle's tip rises above the board painted next, which gives the picket its point.
        c.FillPolygon({{x, groundY + H * 0.06}, {x + W * 0.02, groundY - H * 0.005}, {x + W * 0.04, groundY + H * 0.06}}, kWhite.Shade(0.92));
        c.FillRect(x, groundY + H * 0.02, W * 0.04, H * 0.04, kWhite.Shade(0.9));
    }
    c.FillRect(0, groundY + H * 0.03, W, H * 0.008, kWhite.Shade(0.8));
    // Flower beds and a path.
    c.FillPolygon({{W * 0.45, groundY + H * 0.07}, {W * 0.55, groundY + H * 0.07}, {W * 0.8, H}, {W * 0.2, H}}, Color{205, 180, 140, 255});
    for (int i = 0; i < 6; ++i) {
        double bx = rng_.Range(0, W), by = rng_.Range(groundY + H * 0.1, H * 0.95);
        c.FillEllipse(bx, by, W * 0.12, H * 0.03, Color{110, 80, 55, 255});
        // Flowers alternate between the accent colour and yellow, and are scattered inside the
        // bed's ellipse width.
        for (int k = 0; k < 14; ++k)
            c.FillEllipse(bx + rng_.Range(-W * 0.1, W * 0.1), by + rng_.Range(-H * 0.02, H * 0.015), W * 0.008, W * 0.008,
                          (k % 2 ? p.accent : Color{250, 220, 90, 255}));
    }
    Texture(c, 0.14, W * 0.01, W * 0.01);
    l.areas.push_back({W * 0.03, groundY + H * 0.08, W * 0.94, H - groundY - H * 0.11});
    // Just above the foot of the pickets, so objects line up along the fence.
    l.surfaces.push_back({W * 0.02, W * 0.98, groundY + H * 0.055});
    return l;
}

// The house fronts stand on the horizon at half height and the paving covers everything below it.
// The two stalls come last and add their surfaces through Table and Box.
SceneLayout ScenePainter::Market(Canvas& c) {
    SceneLayout l;
    const Palette& p = story_.palette;
    double W = c.width(), H = c.height(), groundY = H * 0.5;
    c.VerticalGradient(0, 0, W, groundY, Color{150, 200, 235, 255}, p.bottom);
    // House fronts behind the stalls.
    for (double x = 0; x < W; x += W * 0.25) {
        // The random height also decides the rows of windows: the lowest house gets two rows, the
        // tallest four.
        double h = H * rng_.Range(0.25, 0.4);
        Color wall = p.top.Shade(rng_.Range(0.8, 1.05));
        c.FillRect(x, groundY - h, W * 0.25, h, wall);
        c.FillPolygon({{x - W * 0.01, groundY - h}, {x + W * 0.125, groundY - h - H * 0.06}, {x + W * 0.26, groundY - h}}, p.floorDark);
        for (double wy = groundY - h + H * 0.03; wy < groundY - H * 0.1; wy += H * 0.08)
            for (double wx = x + W * 0.04; wx < x + W * 0.22; wx += W * 0.08)
                c.FillRect(wx, wy, W * 0.04, H * 0.045, Color{80, 100, 130, 255});
    }
    c.VerticalGradient(0, groundY, W, H - groundY, p.floor, p.floorDark);
    // Each row of cobbles starts at its own random offset, so the stones do not line up in
    // columns.
    for (double y = groundY; y < H; y += W * 0.035)
        for (double x = rng_.Range(-W * 0.03, 0); x < W; x += W * 0.05)
            c.FillEllipse(x, y, W * 0.022, W * 0.014, p.floor.Shade(rng_.Range(0.85, 1.15)));
    // Stalls: striped awning, counter, crates.
    for (int s = 0; s < 2; ++s) {
        // The first stall spans 3% to 47% of the width, the second 53% to 97% and 4% of the height
        // lower.
        double sx = W * (0.03 + 0.5 * s), sw = W * 0.44, sy = H * (0.3 + 0.04 * s);
        for (int k = 0; k < 8; ++k) {
            double x0 = sx + sw * k / 8, x1 = sx + sw * (k + 1) / 8;
            // Shifting the top edge right by 3% of the stall's width slants the stripes; the
            // ellipse below rounds each stripe's hem.
            c.FillPolygon({{x0 + sw * 0.03, sy}, {x1 + sw * 0.03, sy}, {x1, sy + H * 0.06}, {x0, sy + H * 0.06}}, k % 2 ? kWhite : p.accent);
            c.FillEllipse((x0 + x1) / 2, sy + H * 0.06, (x1 - x0) / 2, H * 0.012, k % 2 ? kWhite : p.accent);
        }
        // The posts end 28% of the height below sy, level with the feet of the table, which starts
        // at 18% and is 10% high.
        c.FillRect(sx + sw * 0.02, sy + H * 0.06, sw * 0.02, H * 0.22, p.floorDark.Shade(0.7));
        c.FillRect(sx + sw * 0.96, sy + H * 0.06, sw * 0.02, H * 0.22, p.floorDark.Shade(0.7));
        Table(c, l, sx, sy + H * 0.18, sw, H * 0.1, Color{160, 110, 70, 255});
        Box(c, l, sx + sw * 0.05, sy + H * 0.32, sw * 0.3, H * 0.06, Color{190, 140, 80, 255});
    }
    // Starts at 72% of the height, exactly where the second stall's crate ends.
    l.areas.push_back({W * 0.03, H * 0.72, W * 0.94, H * 0.24});
    Texture(c, 0.1, W * 0.012, W * 0.012);
    return l;
}

// Sky, sea and sand are stacked from the top down, each overlapping the one before, so the wavy
// shore leaves no gap. The parasol and towels go on the finished sand.
SceneLayout ScenePainter::Beach(Canvas& c) {
    SceneLayout l;
    const Palette& p = story_.palette;
    double W = c.width(), H = c.height(), seaY = H * 0.22, sandY = H * 0.36;
    c.VerticalGradient(0, 0, W, seaY, p.top, p.bottom);
    c.SoftEllipse(W * 0.25, H * 0.08, W * 0.18, W * 0.18, Color{255, 250, 210, 220}, 0.85);
    // The water continues 2% below sandY because the shoreline dips up to 1% below it.
    c.VerticalGradient(0, seaY, W, sandY - seaY + H * 0.02, Color{40, 120, 170, 255}, Color{90, 190, 200, 255});
    for (int i = 0; i < 40; ++i)
        c.FillEllipse(rng_.Range(0, W), rng_.Range(seaY, sandY), W * rng_.Range(0.02, 0.06), H * 0.002, kWhite.WithAlpha(0.6));
    // Surf line, then sand.
    std::vector<Point> shore{{0, H}};
    // The outline starts in the bottom left corner, follows the wave through 21 points and closes
    // at the bottom right. At i = 20 the sine has reached 18 radians, nearly three waves.
    for (int i = 0; i <= 20; ++i) shore.push_back({W * i / 20, sandY + std::sin(i * 0.9) * H * 0.01});
    shore.push_back({W, H});
    c.FillPolygon(shore, p.floor);
    // Begins below the lowest point of the wave, so its straight top edge does not cut the
    // shoreline.
    c.VerticalGradient(0, sandY + H * 0.02, W, H - sandY, p.floor, p.floorDark);
    for (int i = 0; i < 5; ++i)
        c.FillEllipse(rng_.Range(0, W), rng_.Range(H * 0.45, H * 0.95), W * 0.05, W * 0.03, Color{150, 140, 130, 255});
    // Parasol.
    double ux = W * rng_.Range(0.55, 0.8), uy = H * 0.45;
    c.FillRect(ux - 4, uy, 8, H * 0.2, Color{230, 230, 230, 255});
    for (int k = 0; k < 6; ++k) {
        // Angles run from pi to 2 pi, where the sine is negative and so points up on the canvas.
        // The first rim point lies 0.22 W to the left and 3% of H below the hub, the middle one 4%
        // above it.
        double a0 = kPi + kPi * k / 6, a1 = kPi + kPi * (k + 1) / 6;
        c.FillPolygon({{ux, uy}, {ux + std::cos(a0) * W * 0.22, uy + std::sin(a0) * H * 0.07 + H * 0.03},
                       {ux + std::cos(a1) * W * 0.22, uy + std::sin(a1) * H * 0.07 + H * 0.03}},
                      k % 2 ? kWhite : p.accent);
    }
    c.SoftEllipse(ux, uy + H * 0.2, W * 0.2, H * 0.03, kBlack.WithAlpha(0.25), 0.7);
    // Towels.
    for (int t = 0; t < 2; ++t) {
        // The towels start at 8% and 53% of the width, the second 10% of the height lower.
        double tx = W * (0.08 + 0.45 * t), ty = H * (0.7 + 0.1 * t), tw = W * 0.4, th = H * 0.07;
        c.FillPolygon({{tx, ty}, {tx + tw, ty - th * 0.2}, {tx + tw, ty + th * 0.8}, {tx, ty + th}}, t ? Color{80, 140, 200, 255} : p.accent);
        // Stripes climb with the towel's slope: each is raised by its share k / 5 of the total
        // rise.
        for (int k = 1; k < 5; ++k)
            c.FillRect(tx + tw * k / 5, ty - th * 0.2 * k / 5, tw * 0.04, th, kWhite.WithAlpha(0.7));
    }
    Texture(c, 0.12, W * 0.006, W * 0.006);
    l.areas.push_back({W * 0.03, H * 0.42, W * 0.94, H * 0.55});
    // Objects can also line up just below the shoreline, above the open area that begins at 42%.
    l.surfaces.push_back({W * 0.02, W * 0.98, sandY + H * 0.03});
    return l;
}

// Night sky and trees come first, then the ground, which hides the trees' feet. Tent, fire and the
// log seat stand on the ground, so they must follow it.
SceneLayout ScenePainter::ForestCamp(Canvas& c) {
    SceneLayout l;
    const Palette& p = story_.palette;
    double W = c.width(), H = c.height(), groundY = H * 0.4;
    c.VerticalGradient(0, 0, W, groundY, p.top, p.bottom);
    // Stars keep to the top fifth of the picture.
    for (int i = 0; i < 60; ++i) {
        double r = W * rng_.Range(0.001, 0.003);
        c.FillEllipse(rng_.Range(0, W), rng_.Range(0, H * 0.2), r, r, kWhite.WithAlpha(0.8));
    }
    c.FillEllipse(W * 0.78, H * 0.07, W * 0.05, W * 0.05, Color{250, 245, 220, 255});
    // Rows go from back to front: each next one stands 2% lower, and its size factor rises from 1
    // to 1.2 and 1.4 and its shade from 0.6 to 0.8 and 1.
    for (int row = 0; row < 3; ++row)
        for (double x = rng_.Range(-W * 0.05, 0); x < W * 1.05; x += W * rng_.Range(0.07, 0.12))
            Pine(c, x, groundY + H * 0.02 * row, H * rng_.Range(0.12, 0.2) * (1 + row * 0.2), p.floorDark.Shade(0.6 + 0.2 * row), false);
    c.VerticalGradient(0, groundY, W, H - groundY, p.floor, p.floorDark);
    // Tent.
    double tx = W * 0.08, ty = H * 0.55, tw = W * 0.45, th = H * 0.17;
    c.SoftEllipse(tx + tw / 2, ty, tw * 0.6, H * 0.02, kBlack.WithAlpha(0.4), 0.7);
    c.FillPolygon({{tx, ty}, {tx + tw / 2, ty - th}, {tx + tw, ty}}, p.accent.Shade(0.9));
    // The dark opening uses the same base line as the tent but only 75% of its height.
    c.FillPolygon({{tx + tw * 0.38, ty}, {tx + tw / 2, ty - th * 0.75}, {tx + tw * 0.62, ty}}, p.accent.Shade(0.45));
    // Campfire: stones, logs and glow.
    double fx = W * 0.72, fy = H * 0.66;
    // The glow goes under the stones and flames so that it does not tint them.
    c.SoftEllipse(fx, fy - H * 0.02, W * 0.35, W * 0.3, Color{255, 160, 60, 70}, 0.95);
    for (int k = 0; k < 9; ++k) {
        // Nine stones spaced evenly on a ring, flattened vertically so that it looks like a circle
        // lying on the ground.
        double a = 2 * kPi * k / 9;
        c.FillEllipse(fx + std::cos(a) * W * 0.09, fy + std::sin(a) * H * 0.018, W * 0.025, W * 0.018, Color{120, 115, 110, 255});
    }
    c.FillPolygon({{fx - W * 0.08, fy}, {fx + W * 0.07, fy - H * 0.02}, {fx + W * 0.08, fy - H * 0.01}, {fx - W * 0.07, fy + H * 0.01}}, Color{100, 65, 40, 255});
    c.FillPolygon({{fx - W * 0.05, fy - H * 0.01}, {fx, fy - H * 0.07}, {fx + W * 0.05, fy - H * 0.01}}, Color{250, 150, 40, 255});
    // A smaller, paler flame on the same base makes the hot core.
    c.FillPolygon({{fx - W * 0.025, fy - H * 0.01}, {fx, fy - H * 0.045}, {fx + W * 0.025, fy - H * 0.01}}, Color{255, 230, 120, 255});
    // Logs to sit on.
    Table(c, l, W * 0.1, H * 0.8, W * 0.35, H * 0.05, Color{120, 80, 50, 255});
    l.areas.push_back({W * 0.03, H * 0.45, W * 0.94, H * 0.52});
    Texture(c, 0.14, W * 0.01, W * 0.01);
    return l;
}

// Houses are painted before the snowfield, whose top edge is the same line as their feet. Pines
// and drifts then cover parts of the field.
SceneLayout ScenePainter::WinterVillage(Canvas& c) {
    SceneLayout l;
    const Palette& p = story_.palette;
    double W = c.width(), H = c.height(), groundY = H * 0.42;
    c.VerticalGradient(0, 0, W, groundY, p.top, p.bottom);
    c.FillEllipse(W * 0.25, groundY, W * 0.6, H * 0.1, Color{225, 235, 245, 255});
    c.FillEllipse(W * 0.85, groundY + H * 0.01, W * 0.5, H * 0.08, Color{215, 228, 242, 255});
    // Houses with snowy roofs and lit windows.
    for (double x = W * 0.02; x < W * 0.95; x += W * rng_.Range(0.22, 0.3)) {
        double hw = W * 0.18, hh = H * rng_.Range(0.08, 0.11), by = groundY + H * 0.03;
        // At most 60% of the way to the accent, so the houses keep some of the brick colour.
        Color wall = Color{170, 90, 70, 255}.Lerp(p.accent, rng_.Range(0, 0.6));
        c.FillRect(x, by - hh, hw, hh, wall);
        c.FillPolygon({{x - hw * 0.1, by - hh}, {x + hw / 2, by - hh - H * 0.07}, {x + hw * 1.1, by - hh}}, Color{90, 60, 55, 255});
        // The fourth point lies below the ridge, which turns the shape into a band of snow that is
        // thickest at the top and leaves the dark roof visible beneath.
        c.FillPolygon({{x - hw * 0.12, by - hh + 4}, {x + hw / 2, by - hh - H * 0.075}, {x + hw * 1.12, by - hh + 4}, {x + hw / 2, by - hh - H * 0.05}}, kWhite);
        c.FillRect(x + hw * 0.15, by - hh * 0.7, hw * 0.22, hh * 0.3, Color{255, 210, 110, 255});
        c.FillRect(x + hw * 0.6, by - hh * 0.7, hw * 0.22, hh * 0.3, Color{255, 210, 110, 255});
        // Light spills over both windows and the wall; the door is painted afterwards and stays
        // dark.
        c.SoftEllipse(x + hw * 0.5, by - hh * 0.55, hw * 0.6, hh * 0.5, Color{255, 200, 100, 50}, 0.9);
        c.FillRect(x + hw * 0.42, by - hh * 0.45, hw * 0.16, hh * 0.45, Color{90, 55, 40, 255});
        // Each house gives its own doorstep to stand on, just below its foot.
        l.surfaces.push_back({x, x + hw, by + H * 0.005});
    }
    // Starts exactly at by, the foot of the houses.
    c.VerticalGradient(0, groundY + H * 0.03, W, H - groundY, p.floor, p.floorDark);
    for (int i = 0; i < 7; ++i)
        Pine(c, rng_.Range(0, W), rng_.Range(groundY + H * 0.1, H * 0.6), H * rng_.Range(0.12, 0.18), Color{40, 100, 70, 255}, true);
    // Pale bluish ellipses in the lower 40% read as hollows in the snow.
    for (int i = 0; i < 8; ++i)
        c.SoftEllipse(rng_.Range(0, W), rng_.Range(H * 0.6, H), W * 0.2, H * 0.03, Color{190, 210, 230, 120}, 0.8);
    Texture(c, 0.06, W * 0.01, W * 0.01);
    // The area begins at half height, so it overlaps the zone where the pines stand.
    l.areas.push_back({W * 0.03, H * 0.5, W * 0.94, H * 0.47});
    return l;
}

}  // namespace bake
