#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analytics/FirebaseParameter.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace qm::sdk {
class AnalyticsService;
}

namespace qm {

// The single entry to analytics and crash reporting. It brings the analytics SDK up, tells the
// rest of the game when it is ready, and forwards events, screen views, user properties and
// crash-report entries; event names are checked in development builds. The component lives on a
// persistent object; its state lives in the current engine's context, one launch per engine.
class FirebaseManager : public engine::Component {
  public:
    using ReadyCallback = std::function<void(engine::Object* sender, bool ready)>;
    static constexpr size_t kMaxNameLength = 40;

    static FirebaseManager* instance();
    // The analytics SDK once its dependencies resolved; null before or when they did not.
    static sdk::AnalyticsService* app();
    // False until readiness is settled.
    static bool FirebaseReady();
    static bool readinessSettled();
    // Calls back at once when readiness is known, else once when it is.
    static engine::Connection CheckWaitForReady(ReadyCallback callback);
    static engine::Event<engine::Object*, bool>& handleOnReady();

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& paramName,
                         const std::string& value);
    static void LogEvent(const std::string& name, const std::string& paramName, const char* value);
    static void LogEvent(const std::string& name, const std::string& paramName, int32_t value);
    static void LogEvent(const std::string& name, const std::string& paramName, double value);
    static void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters);
    static void LogGameEvent(const std::string& paramName, const std::string& value);
    static void LogGameEvent(const std::string& paramName, int32_t value);
    static void LogGameEvent(const std::string& paramName, double value);
    static void LogScreenView(const std::string& screenName, const std::string& screenClass);
    static void SetUserProperties(const std::string& name, const std::string& property);
    static void SetCustomKey(const std::string& key, const std::string& value);
    static void LogCrashlytics(const std::string& message);
    static void LogException(const std::exception& exception, bool logToConsole = false);

    // The naming rules: what is wrong with an event and parameter name (empty when nothing).
    static std::vector<std::string> EventNameProblems(const std::string& eventName,
                                                      const std::string& paramName);
    // Development builds only: reports each problem as a non-fatal exception; never stops the
    // event.
    static void CheckEventNameValid(const std::string& eventName, const std::string& paramName);

    static void ResetForTests();

    void Awake() override;

  private:
    static bool CheckInit();
    static void Send(const std::string& name, const std::string& checkParam,
                     const std::vector<FirebaseParameter>& parameters);
};

}  // namespace qm
