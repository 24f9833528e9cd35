/*
 * Turns the remote placement configuration into answers for the ads manager. Once the
 * configuration fetch has settled, the component parses the text into records keyed by placement
 * number and then installs two hooks on the ads manager that look those records up. The records,
 * the hook flag and the live component share one state in the engine's context, so the lookups are
 * static and need no component pointer. Empty or unreadable text leaves the earlier records in
 * force, while a placement configured twice discards them all.
 */
#include "ads/RemoteConfigAdsPlacement.h"

#include "ads/AdsManager.h"
#include "ads/AdsPlacementConfigParser.h"
#include "ads/FirebaseRemoteConfigHelper.h"
#include "analytics/CommonFunctions.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace qm {

namespace {
struct PlacementState {
    engine::Ref<RemoteConfigAdsPlacement> instance;
    std::map<std::string, RemoteConfigAdsPlacementData> configData;
    bool hooksInstalled = false;
};
PlacementState& State() { return engine::Engine::Current().context<PlacementState>(); }
// May be null, which the lookups treat as no records and no hooks.
const PlacementState* Existing() { return engine::Engine::CurrentContextOrNull<PlacementState>(); }
}  // namespace

RemoteConfigAdsPlacement* RemoteConfigAdsPlacement::instance() {
    const PlacementState* s = Existing();
    return s ? s->instance.get() : nullptr;
}

const std::map<std::string, RemoteConfigAdsPlacementData>& RemoteConfigAdsPlacement::configData() {
    return State().configData;
}

bool RemoteConfigAdsPlacement::hooksInstalled() {
    const PlacementState* s = Existing();
    return s && s->hooksInstalled;
}

namespace {
// The ads manager asks these two questions of every placement from now on.
void InstallHooks() {
    // Both hooks capture nothing and go through the static lookups, so they answer from the
    // records of the latest setup.
    AdsManager::configPlacementHideAds() = [](AdPlacement::Type placement) {
        return RemoteConfigAdsPlacement::CheckHideAds(placement);
    };
    AdsManager::configPlacementAdsNetworkPriority() =
        [](AdPlacement::Type placement) -> std::optional<std::vector<AD_NETWORK>> {
        auto numbers = RemoteConfigAdsPlacement::GetAdsNetworkPriority(placement);
        // Passes "no order given" on as nullopt; a record whose priority list is empty yields an
        // empty vector instead.
        if (!numbers) return std::nullopt;
        std::vector<AD_NETWORK> networks;
        for (int n : *numbers) networks.push_back(static_cast<AD_NETWORK>(n));
        return networks;
    };
}
}  // namespace

void RemoteConfigAdsPlacement::Awake() {
    PlacementState& s = State();
    if (!CommonFunctions::KeepFirstCopy(s.instance, *this)) return;
}

void RemoteConfigAdsPlacement::Start() {
    // Only the registered copy reads the configuration, so another copy cannot refill the shared
    // records.
    if (instance() != this) return;
    // The fetch may settle after this component has gone; the reference then yields null and the
    // answer is dropped.
    engine::Ref<RemoteConfigAdsPlacement> self = this;
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig([self](engine::Object* sender, bool isSuccess) {
        if (auto* placement = self.get()) placement->SetupRemoteConfig(sender, isSuccess);
    });
}

void RemoteConfigAdsPlacement::SetupRemoteConfig(engine::Object*, bool) {
    // The outcome does not matter: a failed fetch leaves the earlier values in force.
    std::string text = FirebaseRemoteConfigHelper::GetString(adsPlacementConfigKey, "");
    if (text.empty()) {
        engine::Log::Error("RemoteConfigAdsPlacement: ads_placement_config is null");
        return;
    }
    AdsPlacementConfig config = AdsPlacementConfig::Parse(text);
    if (!config.ok()) {
        engine::Log::Error("RemoteConfigAdsPlacement: ads_placement_config is unreadable ({}); every placement "
                           "is shown in the default order",
                           config.error);
        return;
    }
    PlacementState& s = State();
    // Cleared only after the text has parsed, and before filling, so a placement missing from the
    // new text loses its old record.
    s.configData.clear();
    for (auto& record : config.records) {
        std::string key = std::to_string(record.placementID);
        if (s.configData.count(key)) {
            // With placements 3, 5, 3 the third record finds key "3" taken, and the records for 3
            // and 5 both go. Hooks from an earlier setup stay installed but then find nothing,
            // which means shown and in default order.
            s.configData.clear();
            engine::Log::Error("RemoteConfigAdsPlacement: placement {} is configured twice; every placement is "
                               "shown in the default order",
                               key);
            return;
        }
        // Logged before the move below, which empties the record's contents into the map.
        engine::Log::Info("RemoteConfigAdsPlacement: {}", record.ToString());
        s.configData.emplace(key, std::move(record));
    }
    InstallHooks();
    s.hooksInstalled = true;
}

// The pointer leads into the record map and dangles once a later setup clears it, so use it at
// once and do not keep it.
const RemoteConfigAdsPlacementData* RemoteConfigAdsPlacement::GetPlacementConfigData(int placement) {
    const PlacementState* s = Existing();
    if (s) {
        if (auto it = s->configData.find(std::to_string(placement)); it != s->configData.end()) return &it->second;
    }
    engine::Log::Error("Config for placement {} not found", placement);
    return nullptr;
}

bool RemoteConfigAdsPlacement::CheckHideAds(int placement) {
    const RemoteConfigAdsPlacementData* data = GetPlacementConfigData(placement);
    // A placement without a record counts as shown; hiding takes a record that says so.
    return data && !data->show;
}

std::optional<std::vector<int>> RemoteConfigAdsPlacement::GetAdsNetworkPriority(int placement) {
    const RemoteConfigAdsPlacementData* data = GetPlacementConfigData(placement);
    if (!data) {
        engine::Log::Error("Config for placement {} not found. Check Firebase remote config.", placement);
        return std::nullopt;
    }
    return data->GetAdNetworkPriority();
}

void RemoteConfigAdsPlacement::ResetForTests() { engine::Engine::ResetCurrentContext<PlacementState>(); }

}  // namespace qm
