#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace qm {

// A failed fetch as the remote-configuration service reports it.
class RemoteConfigFetchError : public std::runtime_error {
  public:
    RemoteConfigFetchError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

  private:
    int code_;
};

// Wraps the remote-configuration service: once analytics is ready it sets the in-app defaults,
// fetches and activates the remote values once per launch, tells the callers waiting on it, and
// answers typed reads with the caller's defaults. The component lives on a persistent object;
// its state is static (in the engine's context).
class FirebaseRemoteConfigHelper : public engine::Component {
  public:
    using Callback = std::function<void(engine::Object* sender, bool success)>;
    static constexpr const char* kAdsPlacementConfigKey = "ads_placement_config_2";
    static constexpr std::chrono::hours kCacheExpiration{12};

    static FirebaseRemoteConfigHelper* instance();
    // Called when a fetch ends, with its outcome; callbacks stay connected.
    static engine::Event<engine::Object*, bool>& onFetchComplete();
    // Empty until analytics readiness is known; then whether remote configuration can be used.
    static std::optional<bool> initSuccess();
    // The installation token once the installations service gave it (empty before).
    static std::string installationToken();

    // Calls back at once when readiness is known (with initSuccess), else when this launch's
    // fetch ends (with its outcome).
    static void CheckAndHandleFetchConfig(Callback callback);

    // The remote number, an int read truncated toward zero; defaultValue when configuration is
    // not usable, the text is empty or it is not a number in range.
    static int GetInt(const std::string& key, int defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);
    // defaultValue when configuration is not usable, else the service's reading of the text.
    static bool GetBool(const std::string& key, bool defaultValue);
    // defaultValue when configuration is not usable, else the text (empty for a key with none).
    static std::string GetString(const std::string& key, const std::string& defaultValue);

    static void ResetForTests();

    // In development builds, copy the installation token to the clipboard.
    bool showFirebaseInstanceId = false;

    void Awake() override;

  private:
    static bool Usable();
    static void OnFirebaseReady(bool isReady, bool copyToken);
    static void Fetch();
    static void OnFetchFailed(const RemoteConfigFetchError& error);
    static void CompleteFetch(bool activationEnded);
};

}  // namespace qm
