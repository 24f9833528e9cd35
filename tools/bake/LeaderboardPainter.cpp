/*
 * Draws the leaderboard's medals, gift boxes and avatar discs from layered shapes, each on its own
 * small canvas. Paint goes through ranks 1 to 3, then the unranked pair, then the avatars, and
 * returns name and canvas pairs. SpriteNames lists the same names in the same order without
 * drawing, so a sprite added to one must be added to the other. Ribbon, box and ink colours come
 * from the skin, while the metals and avatar backs are fixed here.
 */
#include "tools/bake/LeaderboardPainter.h"

#include <fmt/format.h>

#include <cmath>

#include "tools/bake/ObjectArt.h"
#include "tools/bake/Shapes.h"
#include "tools/bake/Sticker.h"

namespace bake {
namespace {

const Color kWhite{255, 255, 255, 255};
// Indexed by rank minus one; the same colour also serves as the ribbon of that rank's gift.
const Color kRankColors[] = {{255, 196, 46, 255}, {196, 204, 214, 255}, {214, 134, 74, 255}};
const Color kUnranked{150, 146, 156, 255};
const Color kAvatarBacks[] = {{255, 183, 120, 255}, {150, 200, 240, 255}, {190, 160, 230, 255},
                              {160, 220, 160, 255}, {250, 170, 190, 255}, {240, 220, 130, 255},
                              {140, 210, 210, 255}};

// Derives both tones from one base: {255, 196, 46} gives a light tone of about {255, 208, 88}.
StickerStyle Look(Color base, Color ink) {
    return {base.Lerp(kWhite, 0.2), base.Shade(0.8), ink, 6, true, true};
}

// Layers run back to front. The disc spans y 52 to 156, so it covers the strap ends at y 70.
Canvas Medal(Color metal, Color ribbon, Color ink, bool star) {
    Canvas c(140, 170);
    Sticker(140, 170)
        .Add({{40, 8}, {66, 8}, {80, 70}, {54, 70}})
        .DrawOn(c, 0, 0, Look(ribbon, ink));
    // Mirror of the first strap about x = 70, darker so that the two stay distinct where they
    // cross.
    Sticker(140, 170)
        .Add({{100, 8}, {74, 8}, {60, 70}, {86, 70}})
        .DrawOn(c, 0, 0, Look(ribbon.Shade(0.85), ink));
    Sticker(140, 170).AddEllipse(70, 104, 52, 52).DrawOn(c, 0, 0, Look(metal, ink));
    if (star)
        c.FillPolygon(Shapes::Star(70, 106, 30, 13), metal.Lerp(kWhite, 0.55));
    else
        c.FillPolygon(Shapes::Ring(70, 104, 36, 30), metal.Lerp(kWhite, 0.45));
    return c;
}

// Sparkles and glow come first, so the box painted later hides their lower part.
Canvas Gift(Color box, Color ribbon, Color ink, bool open) {
    Canvas c(170, 170);
    if (open) {
        for (int i = 0; i < 7; ++i) {
            // Angles run from -2.6 to -0.38 radians; y grows downwards, so all seven stars lie
            // above the arc's centre.
            double a = -2.6 + i * 0.37;
            c.FillPolygon(Shapes::Star(85 + 58 * std::cos(a), 82 + 58 * std::sin(a), 10, 4, 4),
                          Color{255, 236, 140, 255});
        }
        c.SoftEllipse(85, 78, 60, 40, Color{255, 240, 170, 200}, 0.9);
    }
    Sticker(170, 170).Add(Shapes::RoundRect(26, 78, 118, 80, 10)).DrawOn(c, 0, 0, Look(box, ink));
    Sticker(170, 170).Add(Shapes::RoundRect(74, 78, 22, 80, 3)).DrawOn(c, 0, 0, Look(ribbon, ink));
    // The lid: on the box, or lifted and tilted when opened.
    std::vector<Point> lid = open ? std::vector<Point>{{22, 40}, {138, 18}, {144, 44}, {28, 66}}
                                  : std::vector<Point>{{18, 58}, {152, 58}, {152, 84}, {18, 84}};
    Sticker(170, 170).Add(lid).DrawOn(c, 0, 0, Look(box.Lerp(kWhite, 0.1), ink));
    // The bow rests on the closed lid's place, so a lifted lid goes without it.
    if (!open) {
        Sticker bow(170, 170);
        bow.AddEllipse(68, 46, 18, 12).AddEllipse(102, 46, 18, 12).AddEllipse(85, 52, 9, 9);
        bow.DrawOn(c, 0, 0, Look(ribbon, ink));
    }
    return c;
}

}  // namespace

std::vector<std::string> LeaderboardPainter::SpriteNames(int avatars) {
    std::vector<std::string> names;
    for (int r = 1; r <= 3; ++r) {
        names.push_back(fmt::format("Medal_{}", r));
        names.push_back(fmt::format("Reward_{}_Opened", r));
        names.push_back(fmt::format("Reward_{}_UnOpened", r));
    }
    names.push_back("Medal_unrank");
    names.push_back("Reward_unrank_profile");
    for (int a = 0; a < avatars; ++a) names.push_back(fmt::format("avatar_{}", a));
    return names;
}

SkinPainter::Sprites LeaderboardPainter::Paint(const SkinStyle& style,
                                               const std::vector<std::string>& avatarArt,
                                               ObjectArt& art) {
    SkinPainter::Sprites out;
    for (int r = 1; r <= 3; ++r) {
        Color metal = kRankColors[r - 1];
        out.emplace_back(fmt::format("Medal_{}", r), Medal(metal, style.primary, style.ink, true));
        out.emplace_back(fmt::format("Reward_{}_Opened", r),
                         Gift(style.secondary, metal, style.ink, true));
        out.emplace_back(fmt::format("Reward_{}_UnOpened", r),
                         Gift(style.secondary, metal, style.ink, false));
    }
    out.emplace_back("Medal_unrank", Medal(kUnranked, kUnranked.Shade(0.8), style.ink, false));
    out.emplace_back("Reward_unrank_profile",
                     Gift(kUnranked, kUnranked.Lerp(kWhite, 0.4), style.ink, false));
    // Backs repeat after seven: avatar_7 gets the colour of avatar_0.
    for (size_t a = 0; a < avatarArt.size(); ++a) {
        Canvas c(180, 180);
        Sticker(180, 180)
            .AddEllipse(90, 88, 76, 76)
            .DrawOn(c, 0, 0, Look(kAvatarBacks[a % std::size(kAvatarBacks)], style.ink));
        // The 120 px art is centred at (90, 86), two pixels above the disc's centre.
        c.Draw(art.Render(avatarArt[a], 120), 30, 26);
        out.emplace_back(fmt::format("avatar_{}", a), std::move(c));
    }
    return out;
}

}  // namespace bake
