/*
 * Runs the ads stack against a local ad server and gives tests a way to close an ad and read back
 * events and overlay toggles. SetUp clears the static ad state and starts the server; StartStack
 * must follow, because it needs the server's address for the ad source. From then on, the loading
 * hook appends to loadingToggles_, which OverlayAndShieldDown later sums.
 */
#include "tests/ads/AdStackFixture.h"

#include "ads/AdMobManager.h"
#include "ads/AdsManager.h"
#include "ads/CacheAdmobAd.h"
#include "analytics/MainThreadDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "framework/Manager.h"
#include "sdk/AdPresenter.h"
#include "sdk/MobileAds.h"

namespace qm::testing {

void AdStackTest::SetUp() {
    AdHooksTest::SetUp();
    sdk::MobileAds::ResetForTests();
    CacheAdmobAd::ResetForTests();
    CacheAdmobAd::SetSameAdTypeShareCache(false);  // as the game runs
    AdMobManager::RegisterTemplate(engine().templates());
    server_ = std::make_unique<adserver::DevAdServer>(adserver::DevAdServer::Config{folder_.path()});
}

void AdStackTest::TearDown() {
    // The SDK's workers and the HTTP transfers go before the engine their answers name; the
    // server goes last, which also lets go of any stalled answer.
    sdk::MobileAds::ResetForTests();
    MainThreadDispatcher::ResetForTests();
    AdHooksTest::TearDown();
    server_.reset();
}

void AdStackTest::StartStack(const sdk::HttpAdLimits& limits) {
    sdk::MobileAds::UseSource(std::make_unique<sdk::HttpAdSource>(server_->Url(), limits));
    auto* events = engine::GameObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
    AdsManager::Instance().Initialize();
    // Each toggle is recorded and then passed on, so the real overlay still moves while the test
    // counts.
    AdsManager::onToggleLoading() = [this](bool active) {
        loadingToggles_.push_back(active);
        Manager::LoadingAnimation(active);
    };
    StartHooks();
    RunFrames(1);
}

bool AdStackTest::AdOnScreen() const {
    auto* presenter = sdk::AdPresenter::Current();
    return presenter && presenter->showingFullScreen();
}

void AdStackTest::TapClose() {
    auto* presenter = sdk::AdPresenter::Current();
    ASSERT_NE(presenter, nullptr);
    engine::GameObject* close = presenter->gameObject().Find("AdSheet/TopBar/Close");
    ASSERT_NE(close, nullptr);
    const engine::Vec2 at = close->GetComponent<engine::RectTransform>()->ScreenCenterTopLeft();
    Tap(at.x, at.y);
    RunFrames(2);
}

// The underscore belongs to the suffix, so placement "5" matches "AdmobLoaded_5" but not
// "AdmobLoaded_15". Matches keep the order of EventNames.
std::vector<std::string> AdStackTest::EventsEndingIn(const std::string& placement) const {
    std::vector<std::string> out;
    const std::string suffix = "_" + placement;
    for (const auto& name : EventNames())
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(name);
    return out;
}

std::optional<AdHooksTest::Logged> AdStackTest::FindEvent(const std::string& name) const {
    for (auto& e : Events())
        if (e.name == name) return e;
    return std::nullopt;
}

bool AdStackTest::OverlayAndShieldDown() const {
    int up = 0;
    // A raise counts +1 and a drop -1: true, false, true leaves 1, so the overlay still counts as
    // up. With nothing recorded the sum is 0, so a test that expects the overlay to have appeared
    // must also check that loadingToggles_ is not empty.
    for (bool t : loadingToggles_) up += t ? 1 : -1;
    return up == 0 && !Manager::loadingActive() && !Manager::IsActiveShield();
}

}  // namespace qm::testing
