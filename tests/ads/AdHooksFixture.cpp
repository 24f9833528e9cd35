/*
 * Prepares the surroundings for the ad hook tests and turns what was logged into lists that are
 * easy to compare. SetUp clears the shared managers, registers the scenes and starts analytics; a
 * test then calls StartAds and StartHooks as it needs them. Events and Revenue filter the same
 * analytics records by their kind.
 */
#include "tests/ads/AdHooksFixture.h"

#include "ads/AdsManager.h"
#include "ads/CustomMediation.h"
#include "analytics/AdjustWrapper.h"
#include "analytics/DebugManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkTemplates.h"
#include "framework/Manager.h"
#include "framework/ManagerObject.h"
#include "menus/PopupController.h"
#include "menus/PopupScenes.h"
#include "services/AudioManager.h"

namespace qm::testing {

namespace {

// These managers keep static state that outlives a test, so it is cleared both before and after
// each one.
void ResetStores() {
    AdsManager::ResetForTests();
    CustomMediation::ResetForTests();
    AudioManager::ResetForTests();
    Manager::ResetForTests();
}

}  // namespace

// The base comes first because the registrations below need its engine.
void AdHooksTest::SetUp() {
    AnalyticsTest::SetUp();
    ResetStores();
    DebugManager::SetDevelopmentBuildForTests(true);
    RegisterFrameworkTemplates(engine());
    RegisterPopupScenes(engine());
    StartAnalytics();
    engine::GameObject::Create("Adjust")->AddComponent<AdjustWrapper>();
}

void AdHooksTest::TearDown() {
    // Runs before the base's TearDown, the reverse of the order in SetUp.
    ResetStores();
    AnalyticsTest::TearDown();
}

void AdHooksTest::StartAds() {
    AdsManager::Instance().Initialize();
    // Replaces the loading handler with one that does nothing, so no overlay covers the popups
    // under test.
    AdsManager::onToggleLoading() = [](bool) {};
}

HandleAdsManagerMessage& AdHooksTest::StartHooks() {
    auto* object = engine::GameObject::Create("AdHooks");
    object->MarkPersistent();
    hooks_ = object->AddComponent<HandleAdsManagerMessage>();
    // One frame lets the hooks start before the test fires its first ad event.
    RunFrames(1);
    return *hooks_;
}

// An event record must have a name, which is read without a default; missing parameters become an
// empty object.
std::vector<AdHooksTest::Logged> AdHooksTest::Events() const {
    std::vector<Logged> out;
    for (const auto& r : AnalyticsRecords())
        if (r.value("kind", "") == "event")
            out.push_back({r["name"].get<std::string>(), r.value("params", nlohmann::json::object())});
    return out;
}

std::vector<std::string> AdHooksTest::EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : Events()) names.push_back(e.name);
    return names;
}

// Returns the whole records, not just their parameters.
std::vector<nlohmann::json> AdHooksTest::Revenue() const {
    std::vector<nlohmann::json> out;
    for (const auto& r : AnalyticsRecords())
        if (r.value("kind", "") == "revenue") out.push_back(r);
    return out;
}

// Waits for the popup, then looks it up again, because the wait can also end without one.
std::string AdHooksTest::PopupText() {
    RunUntil([] {
        auto* popup = dynamic_cast<PopupController*>(Manager::TopController());
        return popup && popup->text();
    });
    auto* popup = dynamic_cast<PopupController*>(Manager::TopController());
    return popup && popup->text() ? popup->text()->text() : "";
}

}  // namespace qm::testing
