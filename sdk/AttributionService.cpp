/*
 * Keeps the attribution start and events in memory and writes ad revenue to the analytics folder.
 * Start has to come before TrackEvent, while TrackAdRevenue needs just a running engine.
 */
#include "sdk/AttributionService.h"

#include "engine/core/Log.h"
#include "sdk/AnalyticsService.h"

namespace qm::sdk {

AttributionService::AttributionService() : worker_("attribution sdk") {}

void AttributionService::Start(Config config) {
    // The first configuration wins; a second Start changes nothing.
    if (config_) {
        engine::Log::Warning("attribution already started");
        return;
    }
    // An empty token is reported but still counts as started, so events are accepted afterwards.
    if (config.appToken.empty()) engine::Log::Error("attribution started without an app token");
    config_ = std::move(config);
}

void AttributionService::TrackEvent(TrackedEvent event) {
    if (!config_) {
        engine::Log::Warning("attribution event {} before start is dropped", event.token);
        return;
    }
    events_.push_back(std::move(event));
}

void AttributionService::TrackAdRevenue(const AdRevenue& r) {
    std::string folder = AnalyticsService::Folder();
    if (folder.empty()) return;
    nlohmann::json params = {{"revenue", r.revenue}, {"currency", r.currency}};
    // Empty optional fields are left out of the record, not written as empty strings.
    if (!r.network.empty()) params["network"] = r.network;
    if (!r.unit.empty()) params["unit"] = r.unit;
    if (!r.placement.empty()) params["placement"] = r.placement;
    log_.Append(folder, "revenue", r.source, params);
}

void AttributionService::RequestTrackingAuthorization(std::function<void(int status)> done) {
    // Posted and not called directly, so the callback runs on the worker thread.
    worker_.Post([done = std::move(done)] {
        if (done) done(0);
    });
}

void AttributionService::CheckForNewAttStatus() {
    ++trackingChecks_;
}

}  // namespace qm::sdk
