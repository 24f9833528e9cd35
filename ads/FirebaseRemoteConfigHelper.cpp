/*
 * Runs a sequence that starts once per engine state: Awake waits for analytics readiness,
 * OnFirebaseReady records it and sets the defaults, Fetch requests and activates the remote
 * values, and CompleteFetch tells the listeners. Service answers are posted to the main thread
 * before they touch the shared state. The typed reads pass through Usable and so give the caller's
 * default until readiness is known. They do not wait for the fetch: a read made between readiness
 * and activation gets what the service holds at that moment.
 */
#include "ads/FirebaseRemoteConfigHelper.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>

#include "analytics/CommonFunctions.h"
#include "analytics/DebugManager.h"
#include "analytics/FirebaseManager.h"
#include "analytics/MainThreadDispatcher.h"
#include "analytics/MainThreadPump.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "sdk/InstallationsService.h"
#include "sdk/RemoteConfigService.h"
#include "sdk/Services.h"

namespace qm {

namespace {
struct HelperState {
    engine::Ref<FirebaseRemoteConfigHelper> instance;
    engine::Event<engine::Object*, bool> onFetchComplete;
    std::optional<bool> initSuccess;
    std::string installationToken;
    // Kept in the state and not in the component, so a helper created later in the same engine
    // does not start the sequence again.
    bool started = false;
    engine::ScopedConnection readyConnection;
    // Held weakly by the service's continuations: once this state is gone (its engine ended,
    // or a test threw it away) a late answer changes nothing.
    std::shared_ptr<bool> life = std::make_shared<bool>(true);
};
HelperState& State() { return engine::Engine::Current().context<HelperState>(); }
// May be null, which lets the read-only accessors answer "nothing known" when there is no state to
// look at.
const HelperState* Existing() { return engine::Engine::CurrentContextOrNull<HelperState>(); }

sdk::RemoteConfigService& Service() { return sdk::Services::Get().remoteConfig(); }

// The number a key's text spells; nothing for empty text (quietly) or other text (logged).
std::optional<double> ReadNumber(const std::string& key) {
    sdk::ConfigValue value = Service().GetValue(key);
    if (value.text.empty()) return std::nullopt;
    auto number = value.Number();
    if (!number) engine::Log::Warning("Firebase Remote: \"{}\" is not a number; the default serves", key);
    return number;
}
}  // namespace

FirebaseRemoteConfigHelper* FirebaseRemoteConfigHelper::instance() {
    const HelperState* s = Existing();
    return s ? s->instance.get() : nullptr;
}
engine::Event<engine::Object*, bool>& FirebaseRemoteConfigHelper::onFetchComplete() { return State().onFetchComplete; }
std::optional<bool> FirebaseRemoteConfigHelper::initSuccess() {
    const HelperState* s = Existing();
    return s ? s->initSuccess : std::nullopt;
}
std::string FirebaseRemoteConfigHelper::installationToken() {
    const HelperState* s = Existing();
    return s ? s->installationToken : std::string();
}

void FirebaseRemoteConfigHelper::Awake() {
    HelperState& s = State();
    if (!CommonFunctions::KeepFirstCopy(s.instance, *this)) return;
    if (s.started) return;  // once per launch
    s.started = true;
    MainThreadPump::Ensure();
    // Copied out of the component because readiness may come after the component is gone; the
    // handler below then needs nothing from it.
    bool copyToken = showFirebaseInstanceId;
    // Readiness may have been settled before this component woke, so the known answer is used
    // directly instead of waiting for an announcement.
    if (FirebaseManager::readinessSettled()) {
        OnFirebaseReady(FirebaseManager::FirebaseReady(), copyToken);
        return;
    }
    s.readyConnection = FirebaseManager::handleOnReady().Connect(
        [copyToken](engine::Object*, bool ready) { OnFirebaseReady(ready, copyToken); });
}

void FirebaseRemoteConfigHelper::OnFirebaseReady(bool isReady, bool copyToken) {
    HelperState& s = State();
    if (s.initSuccess) return;  // readiness is settled once
    s.initSuccess = isReady;
    if (!isReady) return;  // no defaults, no fetch; waiting callbacks stay unanswered

    std::weak_ptr<bool> life = s.life;
    HelperState* target = &s;  // alive as long as life is
    // The service's callback only posts a job. The life check sits inside that job, right before
    // target is used, because the state may go away while the job waits in the queue.
    sdk::Services::Get().installations().GetIdAsync([life, target, copyToken](const std::string& token) {
        MainThreadDispatcher::Post([life, target, copyToken, token] {
            if (life.expired()) return;
            target->installationToken = token;
            if (copyToken && DebugManager::IsDevelopmentBuild())
                engine::Engine::Current().application().SetClipboard(token);
        });
    });
    engine::Log::Info("Firebase ready: {}", "True");
    // Set before the fetch starts, so the key has an in-app value while the remote ones are under
    // way.
    Service().SetDefaults({{kAdsPlacementConfigKey, ""}});
    s.initSuccess = true;
    Fetch();
}

void FirebaseRemoteConfigHelper::Fetch() {
    if (!FirebaseManager::FirebaseReady()) return;
    engine::Log::Info("Fetching data...");
    // A zero expiration accepts no cached values, so development builds see remote changes on the
    // next fetch. Other builds use 12 hours, converted here to 43200 seconds.
    auto expiration = DebugManager::IsDevelopmentBuild() ? std::chrono::seconds(0)
                                                         : std::chrono::seconds(kCacheExpiration);
    std::weak_ptr<bool> life = State().life;
    // The answers come on the service's own threads, so the service outlives them.
    sdk::RemoteConfigService* service = &Service();
    service->FetchAsync(expiration, [life, service](const std::optional<sdk::RemoteConfigError>& error) {
        if (life.expired()) return;
        if (error) {
            // The error is copied into an object of its own, since the posted job runs after this
            // callback and its reference have ended.
            RemoteConfigFetchError failure(error->code, error->message);
            MainThreadDispatcher::Post([life, failure] {
                if (life.expired()) return;
                OnFetchFailed(failure);
                CompleteFetch(false);
            });
            return;
        }
        // Fetched values serve reads only after activation, so success is announced from its
        // callback. The flag it passes is ignored: listeners hear true once activation has ended,
        // whatever it reported.
        service->ActivateAsync([life](bool) {
            MainThreadDispatcher::Post([life] {
                if (!life.expired()) CompleteFetch(true);
            });
        });
    });
}

void FirebaseRemoteConfigHelper::OnFetchFailed(const RemoteConfigFetchError& error) {
    engine::Log::Warning("Firebase Remote: fetch failed: {}", error.what());
    std::string text = fmt::format("Firebase Error: code {}, {}", error.code(), error.what());
    engine::Log::Warning(text);
    // Code 1 is recorded as an ordinary analytics event and stops here; other codes go to crash
    // reporting, both as text and as an exception.
    if (error.code() == 1) {
        FirebaseManager::LogEvent("FirebaseRCH_Fetch_ErrorCode_1", "message", std::string(error.what()));
        return;
    }
    FirebaseManager::LogCrashlytics(text);
    FirebaseManager::LogException(error, true);
}

void FirebaseRemoteConfigHelper::CompleteFetch(bool activationEnded) {
    if (activationEnded) {
        engine::Log::Info("Fetch async done");
    } else {
        engine::Log::Info(
            "Fetch async failed. Either because Firebase fetch failed or an exception was thrown in callbacks");
    }
    // The sender is null because this is a static method with no component at hand.
    State().onFetchComplete.Invoke(nullptr, activationEnded);
}

void FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig(Callback callback) {
    if (!callback) return;
    // Readiness answers for the fetch here: a caller that arrives while the fetch is still running
    // hears true at once, before the new values are active.
    if (auto ready = initSuccess()) {
        callback(nullptr, *ready);
        return;
    }
    State().onFetchComplete.Connect(std::move(callback));
}

bool FirebaseRemoteConfigHelper::Usable() {
    if (initSuccess().value_or(false)) return true;
    engine::Log::Info("Firebase Remote: init not success");
    return false;
}

int FirebaseRemoteConfigHelper::GetInt(const std::string& key, int defaultValue) {
    if (!Usable()) return defaultValue;
    auto number = ReadNumber(key);
    if (!number) return defaultValue;
    // Cutting the fraction before the range check lets 2147483647.9 pass as 2147483647, while
    // 2147483648 gives the default. A double holds both int limits exactly, so the comparison is
    // exact.
    double whole = std::trunc(*number);
    if (whole < static_cast<double>(INT_MIN) || whole > static_cast<double>(INT_MAX)) {
        engine::Log::Warning("Firebase Remote: \"{}\" is out of range; the default serves", key);
        return defaultValue;
    }
    return static_cast<int>(whole);
}

float FirebaseRemoteConfigHelper::GetFloat(const std::string& key, float defaultValue) {
    if (!Usable()) return defaultValue;
    auto number = ReadNumber(key);
    if (!number) return defaultValue;
    // The check comes before the cast because a double can exceed what a float holds: 1e39 gives
    // the default.
    if (std::fabs(*number) > FLT_MAX) {
        engine::Log::Warning("Firebase Remote: \"{}\" is out of range; the default serves", key);
        return defaultValue;
    }
    return static_cast<float>(*number);
}

bool FirebaseRemoteConfigHelper::GetBool(const std::string& key, bool defaultValue) {
    if (!Usable()) return defaultValue;
    // Unlike GetInt and GetFloat, this does not fall back to defaultValue for empty or unreadable
    // text.
    return Service().GetValue(key).Boolean();
}

std::string FirebaseRemoteConfigHelper::GetString(const std::string& key, const std::string& defaultValue) {
    if (!Usable()) return defaultValue;
    return Service().GetValue(key).text;
}

// Clears started and initSuccess along with the rest, so the next Awake runs the whole sequence
// again.
void FirebaseRemoteConfigHelper::ResetForTests() { engine::Engine::ResetCurrentContext<HelperState>(); }

}  // namespace qm
