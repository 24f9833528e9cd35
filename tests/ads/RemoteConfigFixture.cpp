/*
 * Plays launches of the remote configuration within one test process. Launch configures the
 * service, registers a callback, creates the two components and runs frames until the fetch
 * outcome is known; EndLaunch destroys those objects and resets the services and static state. The
 * data folder is left alone, so a later launch can find what an earlier one stored.
 */
#include "tests/ads/RemoteConfigFixture.h"

#include <fstream>

#include "ads/FirebaseRemoteConfigHelper.h"
#include "ads/RemoteConfigAdsPlacement.h"
#include "analytics/DebugManager.h"
#include "analytics/FirebaseManager.h"
#include "analytics/MainThreadDispatcher.h"
#include "sdk/RemoteConfigService.h"
#include "sdk/Services.h"

namespace qm::testing {

namespace {
void ResetRemoteConfig() {
    FirebaseRemoteConfigHelper::ResetForTests();
    RemoteConfigAdsPlacement::ResetForTests();
    // Every launch fetches unless a test says it is a release build.
    DebugManager::SetDevelopmentBuildForTests(true);
}
}  // namespace

void RemoteConfigTest::SetUp() {
    AnalyticsTest::SetUp();
    ResetRemoteConfig();
}

void RemoteConfigTest::TearDown() {
    ResetAll();  // joins the service threads before the helper's state goes
    ResetRemoteConfig();
    AnalyticsTest::TearDown();
}

std::optional<bool> RemoteConfigTest::Launch(const std::string& source, int fetchTimeoutMs) {
    sdk::RemoteConfigService::Settings settings;
    settings.source = source;
    settings.fetchTimeout = std::chrono::milliseconds(fetchTimeoutMs);
    std::string error;
    // Not an ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(sdk::Services::Get().remoteConfig().Configure(settings, &error)) << error;
    std::optional<bool> outcome;
    // Registered before the helper component exists, so no outcome can come too early to be seen.
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig([&outcome](engine::Object*, bool ok) { outcome = ok; });
    auto* firebase = engine::GameObject::Create("Firebase");
    firebase->AddComponent<FirebaseManager>();
    auto* remote = engine::GameObject::Create("RemoteConfig");
    remote->AddComponent<FirebaseRemoteConfigHelper>();
    launchObjects_ = {firebase, remote};
    // An unset initSuccess() does not equal false, so only a settled failure ends the wait early.
    // Then, or after 10 s, the result is nullopt.
    RunUntilReal([&] { return outcome.has_value() || FirebaseRemoteConfigHelper::initSuccess() == false; }, 10.0);
    return outcome;
}

void RemoteConfigTest::EndLaunch() {
    for (auto* object : launchObjects_) engine::GameObject::Destroy(object);
    launchObjects_.clear();
    // Gives the destroyed objects a frame while the services are still up. Only objects recorded
    // by Launch are destroyed above.
    RunFrames(1);
    ResetAll();
    ResetRemoteConfig();
}

std::string RemoteConfigTest::ConfigFile(const nlohmann::json& values, const std::string& name) {
    std::string path = DataFile(name);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // URL is returned. An existing file of that name is overwritten.
    std::ofstream(path) << values.dump();
    return "file://" + path;
}

std::vector<nlohmann::json> RemoteConfigTest::Records(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (auto& r : AnalyticsRecords())
        if (r["kind"] == kind) out.push_back(r);
    return out;
}

}  // namespace qm::testing
