/*
 * Starts the attribution service and passes game events and ad revenue to it. The first component
 * to awake becomes the shared instance, is made persistent and, if its settings ask for it, starts
 * the service with a sandbox or production configuration. The reporting methods are static and go
 * straight to the service; they consult the instance only to decide whether to echo revenue to the
 * console.
 */
#include "analytics/AdjustWrapper.h"

#include "analytics/CommonFunctions.h"
#include "analytics/DebugManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/Services.h"

namespace qm {

namespace {
// Held for the whole process rather than in the engine's context, so tests have to clear it
// through ResetForTests.
engine::Ref<AdjustWrapper>& Instance() {
    static engine::Ref<AdjustWrapper> instance;
    return instance;
}
sdk::AttributionService& Attribution() {
    return sdk::Services::Get().attribution();
}
}  // namespace

AdjustWrapper* AdjustWrapper::instance() {
    return Instance().get();
}
void AdjustWrapper::ResetForTests() {
    Instance().reset();
}

void AdjustWrapper::Awake() {
    if (auto* first = instance(); first && first != this) {
        // The whole game object goes, along with any other component on it. Returning here also
        // keeps the extra copy from starting the service a second time.
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance() = this;
    CommonFunctions::SetRootThenDontDestroy(gameObject());
    if (settings_.initializeAutomatically) Init();
}

void AdjustWrapper::Init() {
    sdk::AttributionService::Config config;
    config.appToken = settings_.appToken;
    // Development builds report to the sandbox, which keeps their events out of production data,
    // and the configured log level applies to them alone.
    if (DebugManager::IsDevelopmentBuild()) {
        config.environment = sdk::AttributionService::Environment::Sandbox;
        config.logLevel = settings_.debugLogLevel;
    } else {
        config.environment = sdk::AttributionService::Environment::Production;
        config.logLevel = LogLevel::Error;
    }
    config.urlStrategy = kUrlStrategy;
    Attribution().Start(std::move(config));
    // Consent is requested only after the service has been given its configuration.
    if (settings_.askTrackingConsentOnInit) RequestAttConsent();
}

void AdjustWrapper::RequestAttConsent() {
    // The answer goes to the "Adjust" receiver, which does nothing with it.
    Attribution().RequestTrackingAuthorization([](int) {});
}

void AdjustWrapper::CheckForNewAttStatus(bool statusIsNotDetermined) {
    if (statusIsNotDetermined)
        RequestAttConsent();
    else
        Attribution().CheckForNewAttStatus();
}

void AdjustWrapper::LogEvent(const std::string& eventToken) {
    Attribution().TrackEvent({eventToken, {}});
}

void AdjustWrapper::LogEventWithCallbackParam(const std::string& eventToken,
                                              const std::string& paramName,
                                              const std::string& paramValue) {
    Attribution().TrackEvent({eventToken, {{paramName, paramValue}}});
}

void AdjustWrapper::LogEventWithCallbackParams(
    const std::string& eventToken, const std::vector<std::vector<std::string>>& parameters) {
    sdk::AttributionService::TrackedEvent event{eventToken, {}};
    for (const auto& entry : parameters) {
        // A short entry is dropped but the event still goes out: {{"a", "1"}, {"b"}} sends only
        // a=1. Values after the second in an entry are ignored.
        if (entry.size() < 2) {
            engine::Log::Error("Adjust event {}: a callback parameter needs a name and a value",
                               eventToken);
            continue;
        }
        event.callbackParameters.emplace_back(entry[0], entry[1]);
    }
    Attribution().TrackEvent(std::move(event));
}

void AdjustWrapper::TrackRevenueAdmob(double amount, const std::string& currencyCode) {
    // Micros to whole currency units: 2500000 becomes 2.5.
    double revenue = amount / 1000000.0;
    // The three empty fields are the network, unit and placement, which this call does not
    // receive.
    Attribution().TrackAdRevenue({"admob_sdk", revenue, currencyCode, {}, {}, {}});
    Console(fmt::format("Adjust tracked Admob revenue: {} {}", revenue, currencyCode));
}

void AdjustWrapper::TrackRevenueMAX(double amount, const std::string& currencyCode,
                                    const std::string& adRevenueNetwork,
                                    const std::string& adRevenueUnit,
                                    const std::string& adRevenuePlacement) {
    // The amount is already in whole units and goes out undivided, so 0.02 is reported as 0.02.
    Attribution().TrackAdRevenue({"applovin_max_sdk", amount, currencyCode, adRevenueNetwork,
                                  adRevenueUnit, adRevenuePlacement});
    Console(fmt::format("Adjust tracked MAX revenue: {} {}-{}-{}-{}", amount, currencyCode,
                        adRevenueNetwork, adRevenueUnit, adRevenuePlacement));
}

void AdjustWrapper::Console(const std::string& text) {
    auto* self = instance();
    // Without a live instance the default settings decide, and those have console output on.
    bool enabled = self ? self->settings_.logConsoleDebugBuild : Settings{}.logConsoleDebugBuild;
    if (DebugManager::IsDevelopmentBuild() && enabled) engine::Log::Info(text);
}

}  // namespace qm
