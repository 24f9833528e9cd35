#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qm {

// One placement's record in the remote placement configuration: whether it is shown and in
// which order the ad networks are asked (network numbers: 1 video network, 2 Audience Network,
// 3 AdMob, 4 IronSource, 5 AppLovin MAX).
class RemoteConfigAdsPlacementData {
  public:
    int placementID = 0;
    bool show = false;
    // Absent when the record has no "priority": the ads manager's default order serves.
    std::optional<std::vector<int>> priority;

    // The networks in order, converted on first use and kept.
    const std::optional<std::vector<int>>& GetAdNetworkPriority() const;
    // "{placementID}: show:{show}, priority:{networks}".
    std::string ToString() const;

  private:
    mutable bool converted_ = false;
    mutable std::optional<std::vector<int>> adNetworkPriority_;
};

}  // namespace qm
