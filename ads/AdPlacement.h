#pragma once
#include <cstdint>
#include <string>

namespace qm {

// A placement is a plain number so that remote configuration and analytics can name it; its
// text form is the decimal number. Known as AdPlacement::Type.
struct AdPlacementType {
    int32_t _Value = 0;
    constexpr AdPlacementType() = default;
    constexpr AdPlacementType(int32_t value) : _Value(value) {}  // NOLINT: converts like the number it wraps
    constexpr operator int32_t() const { return _Value; }        // NOLINT
    std::string ToString() const { return std::to_string(_Value); }
};

// The places in the game that show ads.
class AdPlacement {
public:
    using Type = AdPlacementType;

    static constexpr Type GameBanner{1};
    static constexpr Type GameInterstitial{2};
    static constexpr Type InterstitialRewarded{4};
    static constexpr Type RewardMoreHint{5};
    static constexpr Type Inter_Splash{6};
    static constexpr Type Splash_AppOpen{7};
    static constexpr Type Game_Resume_AppOpen{8};
    static constexpr Type ADMOB_GameRevive_MiniDOD_Rewarded{9};
    static constexpr Type QuitLevel_Interstitial{10};
    static constexpr Type ADMOB_StartQuit_MiniDOD_Interstitial{11};
    static constexpr Type ADMOB_Replay_MiniDOD_Interstitial{12};
    // Generic keys: shared cache entries, never asked for by a game screen.
    static constexpr Type Banner{1001};
    static constexpr Type Interstitial{1002};
    static constexpr Type Reward{1003};
    static constexpr Type App_Open_Ad{1005};
};

}  // namespace qm
