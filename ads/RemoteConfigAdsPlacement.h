#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/RemoteConfigAdsPlacementData.h"
#include "engine/core/Component.h"

namespace qm {

// Reads the remote placement configuration once remote configuration has settled and answers
// the ads manager's two per-placement questions from it: is this placement hidden, and in which
// order are the networks asked. The component lives on a persistent object; its state is static
// (in the engine's context).
class RemoteConfigAdsPlacement : public engine::Component {
  public:
    static RemoteConfigAdsPlacement* instance();

    // True when the placement has a record whose "show" is false.
    static bool CheckHideAds(int placement);
    // The record's networks in order; nothing when the placement has no record (or the record
    // no "priority"), which leaves the ads manager on its default order.
    static std::optional<std::vector<int>> GetAdsNetworkPriority(int placement);
    // The record under the placement's number, or null (logged).
    static const RemoteConfigAdsPlacementData* GetPlacementConfigData(int placement);
    // The records read by the last setup, keyed by placement number as decimal text.
    static const std::map<std::string, RemoteConfigAdsPlacementData>& configData();
    static bool hooksInstalled();


    // Reads the configuration value and, when it is good, installs the hooks.
    void SetupRemoteConfig(engine::Object* sender, bool isSuccess);

    static void ResetForTests();

    std::string adsPlacementConfigKey = "ads_placement_config_2";

    void Awake() override;
    void Start() override;
};

}  // namespace qm
