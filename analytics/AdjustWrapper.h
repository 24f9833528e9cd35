/*
 * Declares the component that configures and starts the attribution service, together with the
 * static calls that send it events and ad revenue. Settings are given at construction and have no
 * setter; Awake and Init read them, so a custom token or log level must be passed to the
 * constructor.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "sdk/AttributionService.h"

namespace qm {

// Starts the attribution service and reports ad revenue to it. Lives on a persistent object.
class AdjustWrapper : public engine::Component {
  public:
    using LogLevel = sdk::AttributionService::LogLevel;
    static constexpr const char* kDefaultAppToken = "qm7x2kd9w1fc";
    // Sent with the configuration in development and production builds alike.
    static constexpr const char* kUrlStrategy = "india";

    struct Settings {
        // When false, Awake only registers the component and makes it persistent, and the service
        // waits for an explicit Init.
        bool initializeAutomatically = true;
        std::string appToken = kDefaultAppToken;
        // Has no effect outside development builds, which log errors only.
        LogLevel debugLogLevel = LogLevel::Verbose;
        bool askTrackingConsentOnInit = false;
        bool logConsoleDebugBuild = true;
    };

    AdjustWrapper() = default;
    explicit AdjustWrapper(Settings settings) : settings_(std::move(settings)) {}

    // Null until a component has awoken, and again after ResetForTests.
    static AdjustWrapper* instance();
    const Settings& settings() const { return settings_; }

    void Init();
    static void CheckForNewAttStatus(bool statusIsNotDetermined);
    static void RequestAttConsent();
    static void LogEvent(const std::string& eventToken);
    static void LogEventWithCallbackParam(const std::string& eventToken,
                                          const std::string& paramName,
                                          const std::string& paramValue);
    // Each inner vector holds a parameter's name and then its value.
    static void LogEventWithCallbackParams(const std::string& eventToken,
                                           const std::vector<std::vector<std::string>>& parameters);
    // amount in micros of currencyCode.
    static void TrackRevenueAdmob(double amount, const std::string& currencyCode);
    // amount in whole units of currencyCode, not micros.
    static void TrackRevenueMAX(double amount, const std::string& currencyCode,
                                const std::string& adRevenueNetwork,
                                const std::string& adRevenueUnit,
                                const std::string& adRevenuePlacement);

    static void ResetForTests();

    void Awake() override;

  private:
    static void Console(const std::string& text);
    Settings settings_;
};

}  // namespace qm
