/*
 * Settles once per launch whether analytics can be used and, if so, passes events, properties and
 * exceptions to the analytics service. The first component's Awake starts an asynchronous
 * dependency check, whose answer is stored in FirebaseState and announced through handleOnReady.
 * The sending methods ask CheckInit first, so whatever is logged before a positive answer is
 * dropped, not queued. The state lives in the engine's context: plain queries go through
 * Existing() and don't create it, while State() needs a current engine.
 */
#include "analytics/FirebaseManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <typeinfo>

#include "analytics/CommonFunctions.h"
#include "analytics/DebugManager.h"
#include "analytics/MainThreadDispatcher.h"
#include "analytics/MainThreadPump.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/AnalyticsService.h"
#include "sdk/Services.h"

namespace qm {

namespace {
struct FirebaseState {
    engine::Ref<FirebaseManager> instance;
    // Not owned, and null until the dependency check succeeds.
    sdk::AnalyticsService* app = nullptr;
    // Empty while the check is pending, then true or false for the rest of the launch.
    std::optional<bool> firebaseReady;
    // Limits the error in CheckInit to one per launch.
    bool hasReportedReadyError = false;
    // Kept apart from firebaseReady because the answer comes later: an Awake in between must not
    // start a second check.
    bool checkStarted = false;
    engine::Event<engine::Object*, bool> handleOnReady;
    // Held weakly by the dependency check's continuation: once this state is gone (its engine
    // ended, or a test threw it away) a late answer changes nothing.
    std::shared_ptr<bool> life = std::make_shared<bool>(true);
};
// One launch's state, in the current engine's context.
FirebaseState& State() { return engine::Engine::Current().context<FirebaseState>(); }
// The state if a launch made one; with no engine there is nothing to report to.
const FirebaseState* Existing() { return engine::Engine::CurrentContextOrNull<FirebaseState>(); }

// Spelled out as ASCII ranges, so the result depends neither on the locale nor on whether char is
// signed.
bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
// "^[a-zA-Z]\w+$": a letter, then at least one letter, digit or underscore.
bool MatchesNamePattern(const std::string& s) {
    // "level_1" passes; "a" is too short, and "1up" and "_x" fail on their first character.
    if (s.size() < 2) return false;
    if (!((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z'))) return false;
    for (char c : s)
        if (!IsWordChar(c)) return false;
    return true;
}

std::string TypeName(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter. If it fails, the
    // mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? readable.get() : mangled;
}

nlohmann::json ToJson(const std::vector<FirebaseParameter>& parameters) {
    // Starts as an object because a default json is null, so an empty list still gives {}. Values
    // keep their own type, so numbers stay numbers, and a repeated name keeps the last value.
    nlohmann::json params = nlohmann::json::object();
    for (const auto& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    return params;
}
}  // namespace

FirebaseManager* FirebaseManager::instance() {
    const FirebaseState* s = Existing();
    return s ? s->instance.get() : nullptr;
}
sdk::AnalyticsService* FirebaseManager::app() {
    const FirebaseState* s = Existing();
    return s ? s->app : nullptr;
}
bool FirebaseManager::FirebaseReady() {
    const FirebaseState* s = Existing();
    // False both while the check is pending and after it failed; readinessSettled tells the two
    // apart.
    return s && s->firebaseReady.value_or(false);
}
bool FirebaseManager::readinessSettled() {
    const FirebaseState* s = Existing();
    return s && s->firebaseReady.has_value();
}
engine::Event<engine::Object*, bool>& FirebaseManager::handleOnReady() {
    return State().handleOnReady;
}

// Once readiness is settled the callback runs inside this call and the returned connection is
// empty. Before that it waits for the event, and the caller can use the connection to withdraw it.
engine::Connection FirebaseManager::CheckWaitForReady(ReadyCallback callback) {
    if (!callback) return {};
    if (readinessSettled()) {
        callback(nullptr, FirebaseReady());
        return {};
    }
    return State().handleOnReady.Connect(std::move(callback));
}

void FirebaseManager::Awake() {
    auto& s = State();
    // A later copy has its object destroyed here and must not go on to start a check.
    if (!CommonFunctions::KeepFirstCopy(s.instance, *this)) return;
    if (s.checkStarted) return;  // readiness is settled once per launch
    s.checkStarted = true;
    MainThreadPump::Ensure();
    std::weak_ptr<bool> life = s.life;
    FirebaseState* target = &s;  // alive as long as life is
    // The SDK answers on its worker thread; the state changes on the main thread only.
    sdk::Services::Get().analytics().CheckAndFixDependenciesAsync(
        [life, target](sdk::DependencyStatus status) {
            MainThreadDispatcher::Post([life, target, status] {
                // Has to come before target is used, since that raw pointer dangles once the state
                // is gone.
                if (life.expired()) return;
                FirebaseState& st = *target;
                // The first answer stands; a second would announce readiness to the listeners
                // again.
                if (st.firebaseReady) return;
                if (status == sdk::DependencyStatus::Available) {
                    st.app = &sdk::Services::Get().analytics();
                    st.firebaseReady = true;
                } else {
                    engine::Log::Error("Could not resolve all Firebase dependencies: {}",
                                       sdk::ToString(status));
                    st.firebaseReady = false;
                }
                // Sent after app and firebaseReady are stored, so a listener can log an event from
                // its handler and already pass CheckInit.
                st.handleOnReady.Invoke(nullptr, *st.firebaseReady);
            });
        });
}

bool FirebaseManager::CheckInit() {
    if (!engine::Engine::CurrentOrNull()) return false;
    auto& s = State();
    // Only a pending check is reported here; a failed one was logged when its answer arrived.
    if (!s.firebaseReady && !s.hasReportedReadyError) {
        s.hasReportedReadyError = true;
        engine::Log::Error("Firebase ready hasn't been set. Check if a firebase instance existed.");
    }
    return FirebaseReady() && s.app;
}

std::vector<std::string> FirebaseManager::EventNameProblems(const std::string& eventName,
                                                            const std::string& paramName) {
    std::vector<std::string> problems;
    std::string subject = "Event '" + eventName + "' with param '" + paramName + "'";
    // Length and characters are tested separately, so one call can return two problems.
    if (eventName.size() > kMaxNameLength || paramName.size() > kMaxNameLength)
        problems.push_back(subject + " exceeds 40 characters");
    // An empty paramName means there is no single parameter to check, but an empty event name
    // counts as invalid.
    if (!MatchesNamePattern(eventName) || (!paramName.empty() && !MatchesNamePattern(paramName)))
        problems.push_back(subject + " contains invalid characters");
    return problems;
}

void FirebaseManager::CheckEventNameValid(const std::string& eventName,
                                          const std::string& paramName) {
    // Release builds skip the check. In development builds a problem is recorded as an exception,
    // and Send still passes the event on.
    if (!DebugManager::IsDevelopmentBuild()) return;
    for (const auto& problem : EventNameProblems(eventName, paramName))
        LogException(std::invalid_argument(problem), true);
}

// The caller must have passed CheckInit, because app is used without a null test. checkParam
// serves the name check only; what is sent comes from parameters.
void FirebaseManager::Send(const std::string& name, const std::string& checkParam,
                           const std::vector<FirebaseParameter>& parameters) {
    CheckEventNameValid(name, checkParam);
    State().app->LogEvent(name, ToJson(parameters));
}

void FirebaseManager::LogEvent(const std::string& name) {
    if (!CheckInit()) {
        engine::Log::Warning("Firebase not ready");
        return;
    }
    Send(name, "", {});
}

void FirebaseManager::LogEvent(const std::string& name, const std::string& paramName,
                               const std::string& value) {
    if (!CheckInit()) {
        engine::Log::Warning("Firebase not ready");
        return;
    }
    Send(name, paramName, {{paramName, value}});
}

void FirebaseManager::LogEvent(const std::string& name, const std::string& paramName,
                               const char* value) {
    // Null becomes an empty string, since building a std::string from a null pointer is undefined.
    LogEvent(name, paramName, std::string(value ? value : ""));
}

void FirebaseManager::LogEvent(const std::string& name, const std::string& paramName,
                               int32_t value) {
    // The numeric overloads drop the event without the "not ready" warning that the text overloads
    // log.
    if (!CheckInit()) return;
    Send(name, paramName, {{paramName, value}});
}

void FirebaseManager::LogEvent(const std::string& name, const std::string& paramName,
                               double value) {
    if (!CheckInit()) return;
    Send(name, paramName, {{paramName, value}});
}

void FirebaseManager::LogEvent(const std::string& name,
                               const std::vector<FirebaseParameter>& parameters) {
    if (!CheckInit()) {
        engine::Log::Warning("Firebase not ready");
        return;
    }
    // The empty checkParam means that only the event name is checked, not the names inside the
    // list.
    Send(name, "", parameters);
}

// The three overloads share one event name and differ in value type, so each reaches the LogEvent
// that keeps its type.
void FirebaseManager::LogGameEvent(const std::string& paramName, const std::string& value) {
    LogEvent("game_event_release", paramName, value);
}
void FirebaseManager::LogGameEvent(const std::string& paramName, int32_t value) {
    LogEvent("game_event_release", paramName, value);
}
void FirebaseManager::LogGameEvent(const std::string& paramName, double value) {
    LogEvent("game_event_release", paramName, value);
}

void FirebaseManager::LogScreenView(const std::string& screenName, const std::string& screenClass) {
    if (!CheckInit()) {
        engine::Log::Warning("Firebase not ready");
        return;
    }
    State().app->LogScreenView(screenName, screenClass);
}

void FirebaseManager::SetUserProperties(const std::string& name, const std::string& property) {
    // A property set before readiness is dropped and not applied later, so callers should wait for
    // the ready event.
    if (CheckInit()) State().app->SetUserProperty(name, property);
}

void FirebaseManager::SetCustomKey(const std::string& key, const std::string& value) {
    if (CheckInit()) State().app->SetCustomKey(key, value);
}

void FirebaseManager::LogCrashlytics(const std::string& message) {
    if (CheckInit()) State().app->LogCrashLine(message);
}

void FirebaseManager::LogException(const std::exception& exception, bool logToConsole) {
    // Comes before the readiness test, so the exception reaches the log even when the service
    // can't take it.
    if (logToConsole) engine::Log::Exception(exception);
    // typeid follows the dynamic type, so an invalid_argument passed as std::exception is recorded
    // as std::invalid_argument.
    if (CheckInit()) State().app->RecordException(TypeName(exception), exception.what());
}

void FirebaseManager::ResetForTests() { engine::Engine::ResetCurrentContext<FirebaseState>(); }

}  // namespace qm
