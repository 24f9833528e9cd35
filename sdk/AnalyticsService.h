#pragma once
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "sdk/JsonLinesLog.h"
#include "sdk/WorkerThread.h"

namespace qm::sdk {

// What the dependency check of the analytics SDK can answer.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther
};
const char* ToString(DependencyStatus status);

// Stand-in for the analytics and crash-report SDKs. The dependency check answers from a worker
// thread after a short latency; everything logged goes to "analytics/YYYY-MM-DD.jsonl" in the data
// folder. Logging calls come from the main thread.
class AnalyticsService {
  public:
    struct Settings {
        std::chrono::milliseconds readyLatency{50};
        DependencyStatus status = DependencyStatus::Available;
    };

    AnalyticsService();

    void Configure(Settings settings) { settings_ = settings; }
    const Settings& settings() const { return settings_; }

    // Answers on the worker thread.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);

    void LogEvent(const std::string& name, const nlohmann::json& params = nlohmann::json::object());
    void LogScreenView(const std::string& screenName, const std::string& screenClass);
    void SetUserProperty(const std::string& name, const std::string& value);
    void SetCustomKey(const std::string& key, const std::string& value);
    void LogCrashLine(const std::string& message);
    void RecordException(const std::string& type, const std::string& message);
    void LogRevenue(const std::string& source, const nlohmann::json& params);

    // The folder the records go to; empty when no engine runs.
    static std::string Folder();

  private:
    void Write(const std::string& kind, const std::string& name, const nlohmann::json& params);

    Settings settings_;
    JsonLinesLog log_;
    WorkerThread worker_;  // last: joined before the rest goes
};

}  // namespace qm::sdk
