/*
 * Supplies a placement record's network order, cached at the first request, and its one-line text
 * for the log.
 */
#include "ads/RemoteConfigAdsPlacementData.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace qm {

const std::optional<std::vector<int>>& RemoteConfigAdsPlacementData::GetAdNetworkPriority() const {
    // A separate flag is needed because an absent priority is itself a valid cached result.
    if (!converted_) {
        adNetworkPriority_ = priority;
        converted_ = true;
    }
    return adNetworkPriority_;
}

std::string RemoteConfigAdsPlacementData::ToString() const {
    std::string networks = priority ? fmt::format("[{}]", fmt::join(*priority, ", ")) : "default";
    return fmt::format("{}: show:{}, priority:{}", placementID, show ? "True" : "False", networks);
}

}  // namespace qm
