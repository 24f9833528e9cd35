/*
 * Reads the packed list of ad networks and turns each whole number into an enum value in the
 * record's order, falling back to AdMob so that the returned list has at least one entry.
 */
#include "ads/AdNetworkSetting.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

namespace qm {

AdNetworkSetting AdNetworkSetting::Load() {
    AdNetworkSetting setting;
    auto* engine = engine::Engine::CurrentOrNull();
    nlohmann::json record;
    if (engine && engine->resources().Exists(std::string(kResourcePath) + ".json"))
        record = engine->resources().LoadRecord(kResourcePath);
    if (record.is_object() && record.contains("adNetworks") && record["adNetworks"].is_array()) {
        for (const auto& item : record["adNetworks"]) {
            // A mixed list is kept in part: [3, "x"] yields one network and an error line for the
            // string.
            if (item.is_number_integer()) {
                setting.adNetworks.push_back(static_cast<AD_NETWORK>(item.get<int>()));
            } else {
                engine::Log::Error("AdNetworkSetting: {} is not a network number; skipped", item.dump());
            }
        }
    }
    if (setting.adNetworks.empty()) {
        engine::Log::Info("AdNetworkSetting lists no network; using GoogleAdmob");
        setting.adNetworks.push_back(AD_NETWORK::GoogleAdmob);
    }
    return setting;
}

}  // namespace qm
