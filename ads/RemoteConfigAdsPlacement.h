#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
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

    // Where the answers go once the configuration is read: hide() and priority() give the ads
    // manager's two hook slots (callables taking a placement), assigned at installation.
    template <typename HideHook, typename PriorityHook>
    static void InstallHooksInto(HideHook& (*hide)(), PriorityHook& (*priority)()) {
        SetHookInstaller([hide, priority] {
            hide() = [](auto placement) { return CheckHideAds(static_cast<int>(placement)); };
            priority() = [](auto placement) -> typename PriorityHook::result_type {
                using Networks = typename PriorityHook::result_type::value_type;
                auto numbers = GetAdsNetworkPriority(static_cast<int>(placement));
                if (!numbers) return std::nullopt;
                Networks networks;
                for (int n : *numbers) networks.push_back(static_cast<typename Networks::value_type>(n));
                return networks;
            };
        });
    }
    static void SetHookInstaller(std::function<void()> install);

    // Reads the configuration value and, when it is good, installs the hooks.
    void SetupRemoteConfig(engine::Object* sender, bool isSuccess);

    static void ResetForTests();

    std::string adsPlacementConfigKey = "ads_placement_config_2";

    void Awake() override;
    void Start() override;
};

}  // namespace qm
