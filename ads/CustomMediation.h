#pragma once
#include <string>
#include <vector>

#include "ads/AdPlacement.h"

namespace qm {

// Network numbers and the per-network ad identifiers of each placement.
class CustomMediation {
public:
    // Remote configuration stores networks by these numbers, so any number may arrive.
    enum class AD_NETWORK : int { None = 0, VideoNetwork = 1, FAN = 2, GoogleAdmob = 3, IronSource = 4, AppLovinMAX = 5 };

    // The first network of the "AdNetworkSetting" record, read on first use.
    static AD_NETWORK currentAdNetwork();
    static void SetCurrentAdNetwork(AD_NETWORK network);

    // AdMob ad unit of the game placements 1, 2 and 4 to 12; any other placement throws
    // "Custom Mediation: {n} has no Admob Ads ID", which abandons the request that asked.
    static std::string GetAdmobID(AdPlacement::Type placement);
    // Audience Network placement of the banner, the stage interstitial and the hint reward;
    // empty for the rest.
    static std::string GetFANPlacementId(AdPlacement::Type placement);
    static std::string GetFANTestAdsID(const std::string& placementID, AdPlacement::Type placement);
    // Placement name at network 1 for the same three placements; the rest log an error and
    // get the empty string (the network's default is used).
    static std::string GetVideoNetworkPlacementId(AdPlacement::Type placement);

    // Forgets the network read from the setting, so the next use reads it again.
    static void ResetForTests();
};

using AD_NETWORK = CustomMediation::AD_NETWORK;

// The enumeration name, or the number for one outside it.
std::string ToString(AD_NETWORK network);

}  // namespace qm
