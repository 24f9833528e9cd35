/*
 * Translates game placements into the identifiers that each ad network expects, and remembers
 * which network is in use. The lookups share no changing state, but they differ for a placement
 * without an entry: GetAdmobID throws, while the other two answer with empty text. The network
 * sits in one slot that starts empty, is filled by the first read or by an explicit set, and is
 * emptied again by ResetForTests.
 */
#include "ads/CustomMediation.h"

#include <map>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "ads/AdNetworkSetting.h"
#include "engine/core/Log.h"

namespace qm {

namespace {

// Build-time settings. The AdMob units are the network's published test units, so a
// development build never serves live ads.
constexpr const char* kAdmobBanner = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kAdmobInterstitial = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kAdmobRewarded = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* kAdmobRewardedInterstitial = "ca-app-pub-3940256099942544/5354046379";
constexpr const char* kAdmobAppOpen = "ca-app-pub-3940256099942544/9257395921";

// Built once, on the first call. Several placements share a unit, such as Splash_AppOpen and
// Game_Resume_AppOpen, so a unit cannot be turned back into its placement.
const std::map<int32_t, const char*>& AdmobUnits() {
    static const std::map<int32_t, const char*> units{
        {AdPlacement::GameBanner, kAdmobBanner},
        {AdPlacement::GameInterstitial, kAdmobInterstitial},
        {AdPlacement::InterstitialRewarded, kAdmobRewardedInterstitial},
        {AdPlacement::RewardMoreHint, kAdmobRewarded},
        {AdPlacement::Inter_Splash, kAdmobInterstitial},
        {AdPlacement::Splash_AppOpen, kAdmobAppOpen},
        {AdPlacement::Game_Resume_AppOpen, kAdmobAppOpen},
        {AdPlacement::ADMOB_GameRevive_MiniDOD_Rewarded, kAdmobRewarded},
        {AdPlacement::QuitLevel_Interstitial, kAdmobInterstitial},
        {AdPlacement::ADMOB_StartQuit_MiniDOD_Interstitial, kAdmobInterstitial},
        {AdPlacement::ADMOB_Replay_MiniDOD_Interstitial, kAdmobInterstitial},
    };
    return units;
}

// An empty slot means not read yet, which differs from AD_NETWORK::None, a value that counts as
// chosen.
std::optional<AD_NETWORK>& CurrentSlot() {
    static std::optional<AD_NETWORK> current;
    return current;
}

}  // namespace

AD_NETWORK CustomMediation::currentAdNetwork() {
    auto& current = CurrentSlot();
    // front() needs at least one network in the loaded setting. A network set earlier has already
    // filled the slot, and the setting is then not read.
    if (!current) current = AdNetworkSetting::Load().adNetworks.front();
    return *current;
}

void CustomMediation::SetCurrentAdNetwork(AD_NETWORK network) { CurrentSlot() = network; }

std::string CustomMediation::GetAdmobID(AdPlacement::Type placement) {
    const auto& units = AdmobUnits();
    auto it = units.find(placement);
    if (it == units.end())
        throw std::invalid_argument(fmt::format("Custom Mediation: {} has no Admob Ads ID", placement._Value));
    return it->second;
}

std::string CustomMediation::GetFANPlacementId(AdPlacement::Type placement) {
    switch (placement) {
        case AdPlacement::GameBanner: return "QUILLMOOR_BANNER";
        case AdPlacement::GameInterstitial: return "QUILLMOOR_INTERSTITIAL";
        case AdPlacement::RewardMoreHint: return "QUILLMOOR_REWARDED_HINT";
        default: return "";
    }
}

std::string CustomMediation::GetFANTestAdsID(const std::string& placementID, AdPlacement::Type placement) {
    // Empty text stays empty, so a placement without an identifier is not turned into a bare
    // prefix. For the banner, QUILLMOOR_BANNER becomes IMG_16_9_LINK#QUILLMOOR_BANNER.
    if (placementID.empty()) return placementID;
    if (placement == AdPlacement::GameBanner) return "IMG_16_9_LINK#" + placementID;
    return "VID_HD_16_9_15S_APP_INSTALL#" + placementID;
}

std::string CustomMediation::GetVideoNetworkPlacementId(AdPlacement::Type placement) {
    switch (placement) {
        case AdPlacement::GameBanner: return "banner";
        case AdPlacement::GameInterstitial: return "video";
        case AdPlacement::RewardMoreHint: return "rewardedVideo";
        default:
            engine::Log::Error("Placement {} has no identifier at {}; its default one will be used",
                               placement._Value, ToString(AD_NETWORK::VideoNetwork));
            return "";
    }
}

void CustomMediation::ResetForTests() { CurrentSlot().reset(); }

std::string ToString(AD_NETWORK network) {
    switch (network) {
        case AD_NETWORK::None: return "None";
        case AD_NETWORK::VideoNetwork: return "VideoNetwork";
        case AD_NETWORK::FAN: return "FAN";
        case AD_NETWORK::GoogleAdmob: return "GoogleAdmob";
        case AD_NETWORK::IronSource: return "IronSource";
        case AD_NETWORK::AppLovinMAX: return "AppLovinMAX";
    }
    // The switch has no default, so a stored number outside the enumeration ends up here: 9 gives
    // "9".
    return std::to_string(static_cast<int>(network));
}

}  // namespace qm
