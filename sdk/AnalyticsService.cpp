/*
 * Answers a scripted dependency check and appends log records to a JSON-lines file. Each logging
 * method shapes its arguments into a kind, a name and JSON params and passes them to Write, which
 * asks Folder for the target and hands over to log_. The dependency check takes another path: it
 * goes through worker_ and replies after the configured latency.
 */
#include "sdk/AnalyticsService.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/storage/Paths.h"

namespace qm::sdk {

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached when the value matches no enumerator, such as one cast from an integer; the switch
    // has no default, so compilers can warn when a new status lacks a case.
    return "UnavailableOther";
}

AnalyticsService::AnalyticsService() : worker_("analytics sdk") {}

// Looked up afresh on each write, so records start to land as soon as an engine runs.
std::string AnalyticsService::Folder() {
    auto* engine = engine::Engine::CurrentOrNull();
    if (!engine) return {};
    return (std::filesystem::path(engine->paths().PersistentData()) / "analytics").string();
}

// Repairs nothing: it hands back the configured status. The status is copied here, so the worker
// does not read settings_ and a later Configure leaves a pending answer as it was.
void AnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    DependencyStatus status = settings_.status;
    worker_.Post(
        [done = std::move(done), status] {
            if (done) done(status);
        },
        settings_.readyLatency);
}

void AnalyticsService::Write(const std::string& kind, const std::string& name,
                             const nlohmann::json& params) {
    std::string folder = Folder();
    if (folder.empty()) return;  // nothing to write into outside a running game
    log_.Append(folder, kind, name, params);
}

void AnalyticsService::LogEvent(const std::string& name, const nlohmann::json& params) {
    Write("event", name, params);
}

void AnalyticsService::LogScreenView(const std::string& screenName,
                                     const std::string& screenClass) {
    // nlohmann::json reads a list of pairs that start with a string as an object, so this is
    // {"screen_name": ..., "screen_class": ...}.
    Write("screen_view", screenName, {{"screen_name", screenName}, {"screen_class", screenClass}});
}

void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    Write("user_property", name, {{"value", value}});
}

void AnalyticsService::SetCustomKey(const std::string& key, const std::string& value) {
    Write("custom_key", key, {{"value", value}});
}

void AnalyticsService::LogCrashLine(const std::string& message) {
    // Empty braces make a JSON null here, not the empty object LogEvent has as its default.
    Write("crash_log", message, {});
}

void AnalyticsService::RecordException(const std::string& type, const std::string& message) {
    Write("exception", message, {{"type", type}, {"fatal", false}});
}

void AnalyticsService::LogRevenue(const std::string& source, const nlohmann::json& params) {
    Write("revenue", source, params);
}

}  // namespace qm::sdk
