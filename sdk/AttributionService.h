#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/JsonLinesLog.h"
#include "sdk/WorkerThread.h"

namespace qm::sdk {

// Stand-in for the attribution SDK: it remembers its start and events, and writes every ad-revenue
// record as a "revenue" line of the analytics file of the day.
class AttributionService {
  public:
    enum class Environment { Sandbox, Production };
    enum class LogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };
    struct Config {
        std::string appToken;
        Environment environment = Environment::Sandbox;
        LogLevel logLevel = LogLevel::Verbose;
        std::string urlStrategy;
    };
    struct AdRevenue {
        std::string source;
        double revenue = 0;
        std::string currency;
        std::string network, unit, placement;
    };
    struct TrackedEvent {
        std::string token;
        std::vector<std::pair<std::string, std::string>> callbackParameters;
    };

    AttributionService();

    void Start(Config config);
    bool started() const { return config_.has_value(); }
    const std::optional<Config>& config() const { return config_; }

    void TrackEvent(TrackedEvent event);
    const std::vector<TrackedEvent>& trackedEvents() const { return events_; }
    void TrackAdRevenue(const AdRevenue& revenue);

    // Tracking authorisation: this platform has no prompt, the status is 0 (not determined).
    void RequestTrackingAuthorization(std::function<void(int status)> done);
    void CheckForNewAttStatus();
    int trackingChecks() const { return trackingChecks_; }

  private:
    std::optional<Config> config_;
    std::vector<TrackedEvent> events_;
    int trackingChecks_ = 0;
    JsonLinesLog log_;
    WorkerThread worker_;  // last: joined before the rest goes
};

}  // namespace qm::sdk
