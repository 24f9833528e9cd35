#pragma once
#include <vector>

#include "ads/CustomMediation.h"

namespace qm {

// The build's list of ad networks, from the packed record "AdNetworkSetting":
//   {"adNetworks": [3]}
// A missing or damaged record, or an empty list, is logged and gives AdMob alone.
struct AdNetworkSetting {
    static constexpr const char* kResourcePath = "AdNetworkSetting";
    std::vector<AD_NETWORK> adNetworks;

    static AdNetworkSetting Load();
};

}  // namespace qm
