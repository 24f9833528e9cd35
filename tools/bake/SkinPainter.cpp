/*
 * Draws a theme's interface pictures, each on a new canvas of fixed size. A picture is built up in
 * layers: outlines are added to or cut from a Sticker, which is then drawn with colours derived
 * from the SkinStyle, and later layers cover earlier ones. Paint makes one Painter for the style,
 * collects its canvases under their sprite names and checks the number of them against
 * SpriteNames. The Painter changes no state of its own, so pictures can be made in any order,
 * while the steps inside a picture depend on theirs.
 */
#include "tools/bake/SkinPainter.h"

#include <cmath>
#include <numbers>

#include "tools/bake/BakeError.h"
#include "tools/bake/Shapes.h"
#include "tools/bake/Sticker.h"

namespace bake {
namespace {

constexpr double kPi = std::numbers::pi;
const Color kWhite{255, 255, 255, 255};

// Keeps a reference to the style, not a copy, so the style must outlive the painter. Coordinates
// are pixels on each method's own canvas and do not scale: a new canvas size means new numbers
// throughout that method.
class Painter {
  public:
    explicit Painter(const SkinStyle& s) : s_(s) {}

    StickerStyle Look(Color base, bool gloss = true) const {
        return StickerStyle{base.Lerp(kWhite, 0.18), base.Shade(0.82), s_.ink, 6, gloss, true};
    }
    // Passes the same colour twice, where Look passes a lighter and a shaded one, so rims drawn
    // over a body stay one even tone.
    StickerStyle Flat(Color base) const {
        return StickerStyle{base, base, s_.ink, 4, false, false};
    }

    // Snow lumps along the top edge of a shape spanning x0..x1 at height y.
    void Snow(Canvas& c, double x0, double x1, double y) const {
        // Callers ask for snow unconditionally; themes without it leave here with the canvas
        // unchanged.
        if (!s_.snow) return;
        Sticker cap(c.width(), c.height());
        double step = 26;
        // Centres keep 12 px inside both ends. For the button's 60..320 they run from 72 in steps
        // of 26 to 306, which makes ten lumps.
        for (double x = x0 + 12; x <= x1 - 12; x += step) {
            // The sizes vary with x alone, so every bake gives the same snow. Half-widths stay
            // within 15 to 25, so two neighbours reach at least 30 px together against a step of
            // 26 and leave no gap.
            double rx = 20 + 5 * std::sin(x * 0.37), ry = 14 + 3 * std::cos(x * 0.21);
            cap.AddEllipse(x, y + 4, rx, ry);
        }
        cap.DrawOn(c, 0, 0,
                   StickerStyle{kWhite, Color{214, 228, 242, 255}, s_.ink.Lerp(kWhite, 0.45), 3,
                                false, false});
    }

    // The radius of 54 is half the height of 108, which makes both ends full half circles. Snow
    // goes on after the body, at y 22 against a top edge at 20, and mostly spares the rounded
    // ends.
    Canvas Button(Color base) const {
        Canvas c(380, 150);
        Sticker(380, 150).Add(Shapes::RoundRect(16, 20, 348, 108, 54)).DrawOn(c, 0, 0, Look(base));
        Snow(c, 60, 320, 22);
        return c;
    }
    Canvas RoundButton() const {
        Canvas c(150, 150);
        Sticker(150, 150).AddEllipse(75, 72, 60, 60).DrawOn(c, 0, 0, Look(s_.primary));
        return c;
    }
    Canvas Panel() const {
        Canvas c(560, 440);
        Sticker(560, 440)
            .Add(Shapes::RoundRect(14, 20, 532, 396, 38))
            .DrawOn(c, 0, 0, Look(s_.panel, false));
        // Cutting a rectangle inset by 6 px from a larger one leaves a thin accent rim, drawn over
        // the finished body. The snow comes last so that it lies on top of both.
        Sticker(560, 440)
            .Add(Shapes::RoundRect(34, 40, 492, 356, 24))
            .Cut(Shapes::RoundRect(40, 46, 480, 344, 20))
            .DrawOn(c, 0, 0, Flat(s_.accent));
        Snow(c, 50, 510, 22);
        return c;
    }
    Canvas Header() const {
        Canvas c(500, 130);
        // The middle point of each short side is pulled 20 px inwards (486 to 466 and 14 to 34),
        // which notches the ends like a ribbon.
        Sticker(500, 130)
            .Add({{14, 30}, {486, 30}, {466, 66}, {486, 102}, {14, 102}, {34, 66}})
            .DrawOn(c, 0, 0, Look(s_.primary));
        return c;
    }
    // A frame band 18 px wide around an opening that stays unpainted unless dim is set. LockedCard
    // and CompletedCard start from this picture and draw their marks on top.
    Canvas Card(Color frame, bool dim) const {
        Canvas c(300, 390);
        // The dark pane must come before the frame: it reaches 8 px past the opening on every
        // side, and the frame then hides its edge.
        if (dim) c.FillPolygon(Shapes::RoundRect(24, 24, 252, 334, 20), s_.ink.WithAlpha(0.45));
        Sticker(300, 390)
            .Add(Shapes::RoundRect(14, 14, 272, 354, 30))
            .Cut(Shapes::RoundRect(32, 32, 236, 318, 16))
            .DrawOn(c, 0, 0, Look(frame));
        Snow(c, 40, 260, 16);
        return c;
    }
    Canvas LockedCard() const {
        Canvas c = Card(s_.locked, true);
        // The lock picture is 128 px wide, so x 86 puts its middle at 150, the middle of the 300
        // px card.
        c.Draw(Lock(), 86, 128);
        return c;
    }
    Canvas CompletedCard() const {
        Canvas c = Card(s_.accent, false);
        // The 100 px badge ends at x 296, so it overlaps the frame's top right corner and still
        // fits the card.
        c.Draw(Check(), 196, 6);
        return c;
    }
    Canvas Check() const {
        Canvas c(100, 100);
        Sticker(100, 100).AddEllipse(50, 48, 38, 38).DrawOn(c, 0, 0, Look(s_.good));
        // The long stroke starts 4 px left of where the short one ends, so the square ends overlap
        // and fill the elbow of the tick.
        Sticker(100, 100)
            .Add(Shapes::Thick({30, 48}, {45, 63}, 11))
            .Add(Shapes::Thick({41, 63}, {71, 33}, 11))
            .DrawOn(c, 0, 0, StickerStyle{kWhite, kWhite, s_.ink, 2, false, false});
        return c;
    }

    // Icons: 128 x 128, each in its own hue with the shared outline.
    Canvas Lock() const {
        Canvas c(128, 128);
        Sticker shackle(128, 128);
        // Cutting away everything from y 56 down leaves the upper half of the ring as an arch.
        shackle.Add(Shapes::Ring(64, 56, 30, 19)).Cut(Shapes::RoundRect(0, 56, 128, 72, 0));
        // The legs continue the arch: 11 px is the ring's thickness (30 - 19), and x 34 and 83 are
        // where its two arms come down. They are added after the cut, which would otherwise take
        // their lower parts.
        shackle.Add(Shapes::RoundRect(34, 50, 11, 14, 2)).Add(Shapes::RoundRect(83, 50, 11, 14, 2));
        shackle.DrawOn(c, 0, 0, Look(Color{170, 178, 190, 255}));
        // The body starts at y 58 and the legs end at 64, so drawing it second hides their ends.
        // The round hole and the slot below it overlap to form one keyhole.
        Sticker(128, 128)
            .Add(Shapes::RoundRect(26, 58, 76, 56, 12))
            .CutEllipse(64, 80, 8, 8)
            .Cut(Shapes::Thick({64, 82}, {64, 100}, 7))
            .DrawOn(c, 0, 0, Look(s_.accent));
        return c;
    }
    Canvas Hint() const {
        Canvas c(128, 128);
        Sticker(128, 128)
            .Add(Shapes::RoundRect(48, 80, 32, 32, 8))
            .DrawOn(c, 0, 0, Look(Color{160, 168, 182, 255}));
        // Drawn over the base, which starts at y 80, while the tapered neck reaches down to 88;
        // the overlap closes the joint.
        Sticker(128, 128)
            .AddEllipse(64, 52, 34, 34)
            .Add({{46, 72}, {82, 72}, {76, 88}, {52, 88}})
            .DrawOn(c, 0, 0, Look(Color{255, 214, 64, 255}));
        return c;
    }
    Canvas Scanner() const {
        Canvas c(128, 128);
        Sticker(128, 128)
            .Add(Shapes::RoundRect(22, 22, 84, 84, 16))
            .Cut(Shapes::RoundRect(36, 36, 56, 56, 6))
            .DrawOn(c, 0, 0, Look(Color{74, 163, 223, 255}));
        // The bar is 6 px longer than the frame at each side and is drawn second, so it crosses in
        // front.
        Sticker(128, 128).Add(Shapes::RoundRect(16, 58, 96, 12, 6)).DrawOn(c, 0, 0, Look(s_.bad));
        return c;
    }
    Canvas RadarIcon() const {
        Canvas c(128, 128);
        // The wedge spans about 72 to 20 degrees above the horizontal on the right. Its radius of
        // 46 ends within the outer ring's band of 39 to 48, so the two join.
        Sticker(128, 128)
            .Add(Shapes::Ring(64, 64, 48, 39))
            .Add(Shapes::Ring(64, 64, 28, 20))
            .AddEllipse(64, 64, 8, 8)
            .Add(Shapes::Wedge(64, 64, 46, -1.25, -0.35))
            .DrawOn(c, 0, 0, Look(Color{72, 199, 116, 255}));
        return c;
    }
    Canvas Settings() const {
        Canvas c(128, 128);
        Sticker gear(128, 128);
        gear.AddEllipse(64, 64, 34, 34);
        for (int i = 0; i < 8; ++i) {
            double a = i * kPi / 4;
            // Teeth start at radius 22, well inside the disc of 34, so no gap shows at their
            // roots, and stick out 12 px to radius 46.
            gear.Add(Shapes::Thick({64 + 22 * std::cos(a), 64 + 22 * std::sin(a)},
                                   {64 + 46 * std::cos(a), 64 + 46 * std::sin(a)}, 16));
        }
        // The hole's radius of 13 stays clear of the teeth's inner ends at 22.
        gear.CutEllipse(64, 64, 13, 13);
        gear.DrawOn(c, 0, 0, Look(Color{143, 163, 184, 255}));
        return c;
    }
    Canvas Shop() const {
        Canvas c(128, 128);
        // Only the upper half of the ring stays, as a handle. The bag drawn next starts at y 48,
        // above the cut at 50, and so covers the handle's ends.
        Sticker(128, 128)
            .Add(Shapes::Ring(64, 50, 24, 16))
            .Cut(Shapes::RoundRect(0, 50, 128, 78, 0))
            .DrawOn(c, 0, 0, Look(s_.ink.Lerp(kWhite, 0.4)));
        Sticker(128, 128)
            .Add({{28, 48}, {100, 48}, {106, 110}, {22, 110}})
            .DrawOn(c, 0, 0, Look(s_.secondary));
        return c;
    }
    Canvas Back() const {
        Canvas c(128, 128);
        Sticker(128, 128)
            .Add({{20, 64}, {62, 24}, {62, 48}, {108, 48}, {108, 80}, {62, 80}, {62, 104}})
            .DrawOn(c, 0, 0, Look(s_.primary));
        return c;
    }
    Canvas Home() const {
        Canvas c(128, 128);
        // The door cut runs down to y 108, level with the walls, so it is open at the bottom.
        Sticker(128, 128)
            .Add({{64, 18}, {112, 62}, {96, 62}, {96, 108}, {32, 108}, {32, 62}, {16, 62}})
            .Cut(Shapes::RoundRect(54, 76, 20, 32, 4))
            .DrawOn(c, 0, 0, Look(s_.primary));
        return c;
    }

    Canvas WantedFrame(Color base) const {
        Canvas c(200, 200);
        Sticker(200, 200)
            .Add(Shapes::RoundRect(12, 12, 176, 176, 28))
            .DrawOn(c, 0, 0, Look(base, false));
        Sticker(200, 200)
            .Add(Shapes::RoundRect(24, 24, 152, 152, 18))
            .Cut(Shapes::RoundRect(28, 28, 144, 144, 15))
            .DrawOn(c, 0, 0, Flat(s_.accent));
        return c;
    }
    Canvas HintBubble() const {
        Canvas c(280, 210);
        // The tail starts at y 140, 12 px above the bubble's lower edge at 152, so the two
        // overlap.
        Sticker(280, 210)
            .Add(Shapes::RoundRect(14, 14, 252, 138, 44))
            .Add({{88, 140}, {136, 140}, {74, 194}})
            .DrawOn(c, 0, 0, Look(s_.panel, false));
        return c;
    }
    Canvas WrongMark() const {
        Canvas c(140, 140);
        Sticker(140, 140)
            .Add(Shapes::Thick({30, 30}, {110, 110}, 26))
            .Add(Shapes::Thick({110, 30}, {30, 110}, 26))
            .DrawOn(c, 0, 0, Look(s_.bad));
        return c;
    }
    // Background and fill of the countdown share this one outline and differ in colour only, so
    // they line up when laid over each other.
    Canvas Bar(Color base) const {
        Canvas c(300, 50);
        Sticker(300, 50).Add(Shapes::RoundRect(10, 10, 280, 26, 13)).DrawOn(c, 0, 0, Look(base));
        return c;
    }
    Canvas Hand() const {
        Canvas c(150, 190);
        Sticker(150, 190)
            .Add(Shapes::RoundRect(40, 12, 32, 96, 16))
            .Add(Shapes::RoundRect(28, 74, 94, 92, 30))
            .AddEllipse(98, 82, 16, 20)
            .AddEllipse(118, 96, 13, 18)
            .Add(Shapes::Thick({30, 120}, {14, 92}, 22))
            .DrawOn(c, 0, 0, Look(Color{255, 214, 181, 255}));
        // The cuff covers the lowest 16 px of the palm, so it has to be drawn after the hand.
        Sticker(150, 190)
            .Add(Shapes::RoundRect(36, 150, 78, 30, 8))
            .DrawOn(c, 0, 0, Look(s_.primary));
        return c;
    }
    Canvas FoundRing() const {
        Canvas c(180, 180);
        Sticker(180, 180).Add(Shapes::Ring(90, 88, 74, 62)).DrawOn(c, 0, 0, Look(s_.good, false));
        return c;
    }
    // Full and empty stars have the same outline and canvas, so one can replace the other without
    // a shift.
    Canvas StarPicture(bool full) const {
        Canvas c(140, 140);
        Sticker(140, 140)
            .Add(Shapes::Star(70, 74, 60, 27))
            .DrawOn(c, 0, 0, Look(full ? Color{255, 200, 40, 255} : s_.locked));
        return c;
    }
    Canvas RadarDisc() const {
        Canvas c(320, 320);
        Color disc = s_.good.Shade(0.55);
        Sticker(320, 320)
            .AddEllipse(160, 158, 140, 140)
            .DrawOn(c, 0, 0,
                    StickerStyle{disc.Lerp(kWhite, 0.1), disc.Shade(0.7), s_.ink, 6, false, true});
        Color line = s_.good.Lerp(kWhite, 0.4).WithAlpha(0.7);
        // Each grid circle is a band 3 px wide, from r - 1 to r + 2.
        for (double r : {40.0, 80.0, 120.0})
            c.FillPolygon(Shapes::Ring(160, 158, r + 2, r - 1), line);
        c.FillPolygon(Shapes::Thick({20, 158}, {300, 158}, 2), line);
        c.FillPolygon(Shapes::Thick({160, 18}, {160, 298}, 2), line);
        // The sweep is made of 24 thin wedges going clockwise from straight up, about 69 degrees
        // in all. Each is 0.055 wide but steps by 0.05, and the small overlap prevents gaps.
        // Opacity climbs from 0.02 to about 0.53, so the last wedge is the bright leading edge.
        for (int i = 0; i < 24; ++i) {
            double a0 = -kPi / 2 + i * 0.05, a1 = a0 + 0.055;
            c.FillPolygon(Shapes::Wedge(160, 158, 136, a0, a1),
                          s_.good.Lerp(kWhite, 0.3).WithAlpha(0.02 + 0.022 * i));
        }
        return c;
    }
    Canvas ScannerLine() const {
        Canvas c(520, 48);
        Color glow = s_.bad.Lerp(kWhite, 0.35);
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                // Distances are taken from pixel centres, hence the 0.5. The constants 24 and 520
                // are half the canvas height and its full width and must change with them. The
                // ends fade over 40 px: x 0 gets 0.0125 and x 40 is at full strength.
                double dy = (y + 0.5 - 24) / 7.0,
                       edge = std::min(1.0, std::min(x + 0.5, 520 - x - 0.5) / 40.0);
                double a = std::exp(-dy * dy) * edge;
                // The white core is the rows with |dy| below 0.35, less than 2.45 px from the
                // middle, which gives the four rows 22 to 25; the rest takes the glow colour.
                c.Blend(x, y, std::abs(dy) < 0.35 ? kWhite : glow, a);
            }
        return c;
    }

  private:
    const SkinStyle& s_;
};

}  // namespace

// Built once on first use, so the reference stays valid for callers. A new sprite needs an entry
// here and an add call in Paint; the check there compares only the counts, so the spelling has to
// be matched by hand.
const std::vector<std::string>& SkinPainter::SpriteNames() {
    static const std::vector<std::string> names = {
        "button_primary",  "button_secondary",   "button_round",        "panel",
        "panel_header",    "card_frame_locked",  "card_frame_unlocked", "card_frame_completed",
        "badge_completed", "icon_lock",          "icon_hint",           "icon_scanner",
        "icon_radar",      "icon_settings",      "icon_shop",           "icon_back",
        "icon_home",       "wanted_frame",       "wanted_frame_found",  "hint_bubble",
        "wrong_mark",      "countdown_bar_back", "countdown_bar_fill",  "hand_pointer",
        "found_ring",      "star_full",          "star_empty",          "radar_disc",
        "scanner_line"};
    return names;
}

SkinPainter::Sprites SkinPainter::Paint(const SkinStyle& style) {
    Painter p(style);
    Sprites out;
    auto add = [&](const char* name, Canvas c) { out.emplace_back(name, std::move(c)); };
    add("button_primary", p.Button(style.primary));
    add("button_secondary", p.Button(style.secondary));
    add("button_round", p.RoundButton());
    add("panel", p.Panel());
    add("panel_header", p.Header());
    add("card_frame_locked", p.LockedCard());
    add("card_frame_unlocked", p.Card(style.primary, false));
    add("card_frame_completed", p.CompletedCard());
    add("badge_completed", p.Check());
    add("icon_lock", p.Lock());
    add("icon_hint", p.Hint());
    add("icon_scanner", p.Scanner());
    add("icon_radar", p.RadarIcon());
    add("icon_settings", p.Settings());
    add("icon_shop", p.Shop());
    add("icon_back", p.Back());
    add("icon_home", p.Home());
    add("wanted_frame", p.WantedFrame(style.panel));
    // Same frame as the one before, with its body halfway between the theme's good colour and
    // white.
    add("wanted_frame_found", p.WantedFrame(style.good.Lerp(Color{255, 255, 255, 255}, 0.5)));
    add("hint_bubble", p.HintBubble());
    add("wrong_mark", p.WrongMark());
    add("countdown_bar_back", p.Bar(style.ink.Lerp(Color{255, 255, 255, 255}, 0.25)));
    add("countdown_bar_fill", p.Bar(style.bad));
    add("hand_pointer", p.Hand());
    add("found_ring", p.FoundRing());
    add("star_full", p.StarPicture(true));
    add("star_empty", p.StarPicture(false));
    add("radar_disc", p.RadarDisc());
    add("scanner_line", p.ScannerLine());
    // Catches a sprite added to one list and not the other while baking, before a theme lacks a
    // picture.
    if (out.size() != SpriteNames().size())
        throw BakeError("skin: sprite list out of step with its names");
    return out;
}

}  // namespace bake
