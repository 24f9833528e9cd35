/*
 * Builds a simple themed picture from tinted panels and two generated sprites. The constructor
 * renders the disc and the ramp once, as white pixels with varying alpha, and Paint reuses them in
 * the colours that LookOf picks for the theme. Paint adds its shapes from back to front, so the
 * order of its calls decides what covers what. The parity of the index picks the mirrored side and
 * the lower sky colour, so neighbouring indices give different pictures.
 */
#include "framework/LoadingStandInArt.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/samples/SampleUi.h"
#include "services/ThemePaths.h"

namespace qm {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// White pixels whose alpha comes from alphaAt(x, y).
template <typename AlphaFn>
std::shared_ptr<const engine::Sprite> MakeSprite(int w, int h, const char* name, AlphaFn alphaAt) {
    // RGBA32 names a byte order, red first and alpha last on either endianness; the writes to
    // row[4 * x + 3] rely on that.
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return nullptr;
    for (int y = 0; y < h; ++y) {
        // Rows lie pitch bytes apart, which may be more than 4 * w.
        auto* row = reinterpret_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) {
            const float a = std::clamp(alphaAt(x, y), 0.0f, 1.0f);
            row[4 * x + 0] = row[4 * x + 1] = row[4 * x + 2] = 255;
            // Adding 0.5 rounds to nearest: an alpha of 0.5 gives 127.5 + 0.5, stored as 128, and
            // 1.0 gives 255.5, cut to 255.
            row[4 * x + 3] = static_cast<uint8_t>(a * 255 + 0.5f);
        }
    }
    auto texture = engine::Texture::FromSurface(surface.get());
    if (!texture) return nullptr;
    return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100, name);
}

struct Look {
    engine::Color skyTop, skyBottom, far, near, glow, accent;
};

// A theme that is neither Christmas nor Halloween gets the last palette. The index changes only
// skyBottom; the other colours depend on the theme alone.
Look LookOf(std::string_view theme, int index) {
    const bool alt = index % 2 == 0;
    if (theme == ThemePaths::kChristmasTheme)
        return {{0.05f, 0.09f, 0.22f, 1},
                alt ? engine::Color{0.30f, 0.36f, 0.62f, 1} : engine::Color{0.22f, 0.42f, 0.60f, 1},
                {0.78f, 0.85f, 0.94f, 1},
                {0.94f, 0.97f, 1.0f, 1},
                {0.98f, 0.97f, 0.86f, 1},
                {0.84f, 0.18f, 0.20f, 1}};
    if (theme == ThemePaths::kHalloweenTheme)
        return {{0.10f, 0.04f, 0.18f, 1},
                alt ? engine::Color{0.62f, 0.24f, 0.30f, 1} : engine::Color{0.78f, 0.36f, 0.14f, 1},
                {0.20f, 0.10f, 0.22f, 1},
                {0.08f, 0.05f, 0.09f, 1},
                {1.0f, 0.74f, 0.32f, 1},
                {0.98f, 0.52f, 0.12f, 1}};
    return {{0.12f, 0.24f, 0.46f, 1},
            alt ? engine::Color{0.96f, 0.66f, 0.46f, 1} : engine::Color{0.98f, 0.78f, 0.50f, 1},
            {0.36f, 0.50f, 0.42f, 1},
            {0.22f, 0.36f, 0.28f, 1},
            {1.0f, 0.92f, 0.66f, 1},
            {0.95f, 0.72f, 0.30f, 1}};
}

engine::Image* Shape(engine::GameObject& parent, const char* name,
                     const std::shared_ptr<const engine::Sprite>& sprite, engine::Color color,
                     engine::Vec2 size, engine::Vec2 at) {
    engine::Image* image = samples::AddPanel(parent, name, color, size, at);
    image->SetSprite(sprite);
    image->SetRaycastTarget(false);
    return image;
}

// A pine from three stacked tiers and a trunk, its foot at `foot`.
void Pine(engine::GameObject& parent, engine::Vec2 foot, float height, engine::Color color) {
    const float w = height * 0.62f;
    samples::AddPanel(parent, "Trunk", {0.30f, 0.20f, 0.14f, 1}, {w * 0.16f, height * 0.16f},
                      {foot.x, foot.y + height * 0.08f});
    // Tiers are 0.26 of the height tall but only 0.24 apart, so neighbours overlap and leave no
    // gap. At height 200 that is 52 against 48, an overlap of 4, with widths of 124, about 89 and
    // about 55.
    for (int tier = 0; tier < 3; ++tier) {
        const float tw = w * (1.0f - tier * 0.28f);
        samples::AddPanel(parent, "Tier", color, {tw, height * 0.26f},
                          {foot.x, foot.y + height * (0.26f + tier * 0.24f)});
    }
}

}  // namespace

LoadingStandInArt::LoadingStandInArt() {
    constexpr int kDisc = 128;
    disc_ = MakeSprite(kDisc, kDisc, "standin_disc", [](int x, int y) {
        // Maps pixel centres to the range -1 to 1, so r is 1 at the rim and above 1 in the
        // corners, where the negative alpha is clamped to 0.
        const float dx = (x + 0.5f) / kDisc * 2 - 1, dy = (y + 0.5f) / kDisc * 2 - 1;
        const float r = std::sqrt(dx * dx + dy * dy);
        return (1.0f - r) * kDisc / 2.5f;  // about one pixel of soft edge
    });
    // Row 0 gets an alpha of about 0.99 and row 63 about 0.01. The value does not vary along x, so
    // a few columns are enough for a sprite that is stretched.
    ramp_ = MakeSprite(4, 64, "standin_ramp", [](int, int y) { return 1.0f - (y + 0.5f) / 64; });
}

// The accent does not vary with the index, so the 1 is arbitrary.
engine::Color LoadingStandInArt::AccentOf(std::string_view theme) const {
    return LookOf(theme, 1).accent;
}

void LoadingStandInArt::Paint(engine::GameObject& screen, std::string_view theme, int index) {
    const Look look = LookOf(theme, index);
    // Even indices put the moon on the left, odd ones on the right; the hills shift with the same
    // sign to keep the composition mirrored.
    const float side = index % 2 == 0 ? -1.0f : 1.0f;
    // Sky: the bottom colour with the top colour ramping in from above.
    samples::AddStretchedPanel(screen, "Sky", look.skyBottom)->SetRaycastTarget(false);
    engine::Image* upper = samples::AddStretchedPanel(screen, "SkyUpper", look.skyTop);
    upper->SetSprite(ramp_);
    upper->SetRaycastTarget(false);

    Shape(screen, "Halo", disc_, look.glow.WithAlpha(0.18f), {560, 560}, {side * 230, 470});
    Shape(screen, "Moon", disc_, look.glow, {300, 300}, {side * 230, 470});

    if (theme == ThemePaths::kChristmasTheme) {
        // Snowflakes on a fixed pattern, so every run paints the same picture.
        uint32_t seed = 12345u + static_cast<uint32_t>(index);
        for (int i = 0; i < 48; ++i) {
            // Unsigned arithmetic wraps by definition, so the sequence is the same on every
            // platform. x falls in -540 to 539 and y in -260 to 1039.
            seed = seed * 1664525u + 1013904223u;
            const float x = static_cast<float>(seed % 1080) - 540;
            seed = seed * 1664525u + 1013904223u;
            const float y = static_cast<float>(seed % 1300) - 260;
            // Takes the size, 10 to 23, from the same seed as y, without another step.
            const float s = 10.0f + static_cast<float>(seed % 14);
            Shape(screen, "Snow", disc_, engine::Color::White().WithAlpha(0.8f), {s, s}, {x, y});
        }
    }

    Shape(screen, "FarHill", disc_, look.far, {1700, 900}, {-side * 420, -520});
    Shape(screen, "FarHill", disc_, look.far, {1500, 800}, {side * 560, -600});
    if (theme == ThemePaths::kChristmasTheme) {
        const engine::Color pine{0.12f, 0.36f, 0.26f, 1};
        Pine(screen, {-360, -330}, 260, pine);
        Pine(screen, {-210, -360}, 200, pine);
        Pine(screen, {330, -350}, 300, pine);
    }
    Shape(screen, "NearHill", disc_, look.near, {2000, 900}, {side * 200, -880});
    engine::Image* ground = samples::AddPanel(screen, "Ground", look.near, {1080, 560});
    engine::RectTransform* rect = ground->gameObject().GetComponent<engine::RectTransform>();
    // With the anchors spread over the full width, a size delta of 0 means as wide as the parent,
    // and the width of 1080 given above no longer counts. Pivot and position then hold the strip,
    // 560 high, on the bottom edge.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetSizeDelta({0, 560});
    rect->SetAnchoredPosition({0, 0});
    ground->SetRaycastTarget(false);

    if (theme == ThemePaths::kHalloweenTheme) {
        for (float x : {-300.0f, -120.0f, 260.0f}) {
            // The exact float comparison works because x is copied from the same literal. The
            // middle pumpkin is 137.5 by 110, with its stem at -440 + 55 + 10 = -375.
            const float s = x == -120.0f ? 110.0f : 150.0f;
            Shape(screen, "Pumpkin", disc_, look.accent, {s * 1.25f, s}, {x, -440});
            samples::AddPanel(screen, "Stem", {0.26f, 0.42f, 0.18f, 1}, {18, 34},
                              {x, -440 + s / 2 + 10});
        }
    }
}

}  // namespace qm
