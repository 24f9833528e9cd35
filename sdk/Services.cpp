/*
 * Holds the process's one set of outside services and passes launch options on to them. The set is
 * built as a whole on the first Get, so applying an option at launch also creates the services. A
 * reset drops the set, and the next Get builds another.
 */
#include "sdk/Services.h"

#include "sdk/AnalyticsService.h"
#include "sdk/AttributionService.h"
#include "sdk/GeolocationService.h"
#include "sdk/InstallationsService.h"
#include "sdk/HttpClient.h"
#include "sdk/MessagingService.h"
#include "sdk/RemoteConfigService.h"
#include "sdk/StoreReviewService.h"

#include "engine/core/Log.h"

namespace qm::sdk {

namespace {
std::unique_ptr<Services>& Slot() {
    static std::unique_ptr<Services> services;
    return services;
}
}  // namespace

Services::Services()
    : analytics_(std::make_unique<AnalyticsService>()),
      attribution_(std::make_unique<AttributionService>()),
      geolocation_(std::make_unique<GeolocationService>()),
      installations_(std::make_unique<InstallationsService>()),
      messaging_(std::make_unique<MessagingService>()),
      remoteConfig_(std::make_unique<RemoteConfigService>()),
      storeReview_(std::make_unique<StoreReviewService>()) {}

// Defined here because destroying the unique_ptr members needs the complete service types, which
// the header only forward-declares.
Services::~Services() = default;

Services& Services::Get() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<Services>();
    return *slot;
}

void Services::ResetForTests() {
    // References obtained from Get before this call dangle afterwards, so fetch them again.
    Slot().reset();
}

void ApplyLaunchPushOptions(const std::vector<std::pair<std::string, std::string>>& push) {
    Services::Get().messaging().SetLaunchData(push);
}

void ApplyRemoteConfigOption(const std::string& url) {
    RemoteConfigService::Settings settings;
    settings.source = url;
    std::string error;
    // A refused source is logged and launch goes on. An empty URL that is accepted logs nothing,
    // and an accepted one is logged in redacted form.
    if (!Services::Get().remoteConfig().Configure(settings, &error))
        engine::Log::Error("remote config: {}; the embedded values serve", error);
    else if (!url.empty())
        engine::Log::Info("remote config: fetching from {}", RedactUrl(url));
}

}  // namespace qm::sdk
