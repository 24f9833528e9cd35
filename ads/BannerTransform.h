#pragma once

namespace qm {

// Where a banner is anchored on the screen.
enum class AdPosition { Unset = -1, Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

struct BannerTransform {
    AdPosition adPosition = AdPosition::Bottom;

    // The transform used whenever a caller gives none: anchored at the bottom.
    static const BannerTransform defaultValue;
    bool operator==(const BannerTransform&) const = default;
};

inline const BannerTransform BannerTransform::defaultValue{};

}  // namespace qm
