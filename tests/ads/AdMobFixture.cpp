/*
 * Runs the AdMob adapter on a scripted ad source and records its events as lines of text for the
 * tests to compare. SetUp clears process-wide state, installs the source and connects the
 * listeners; TearDown disconnects them and stops the SDK before the engine goes. In between, the
 * pumping helpers run frames with short real sleeps, because answers come from a worker thread and
 * are handled on the main thread. The script and the source's records sit in shared_, guarded by
 * its mutex.
 */
#include "tests/ads/AdMobFixture.h"

#include <atomic>
#include <chrono>

#include "ads/CacheAdmobAd.h"
#include "analytics/MainThreadDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "sdk/MobileAds.h"
#include "sdk/MobileAdsCore.h"

namespace qm::testing {

// The base comes first because the template below is registered with its engine. The resets clear
// static state that an earlier test in the same process may have left.
void AdMobTest::SetUp() {
    AdsTest::SetUp();
    MainThreadDispatcher::ResetForTests();
    sdk::MobileAds::ResetForTests();
    CacheAdmobAd::ResetForTests();
    CacheAdmobAd::SetSameAdTypeShareCache(false);  // as the game runs
    // Owned jointly by the fixture and the source, so tests can read the records without depending
    // on the source's lifetime.
    shared_ = std::make_shared<ScriptedAdSource::Shared>();
    auto source = std::make_unique<ScriptedAdSource>(shared_);
    // Taken before the move: the SDK owns the source from then on, and source_ is just a way to
    // reach it.
    source_ = source.get();
    sdk::MobileAds::UseSource(std::move(source));
    // Must happen before the ads manager starts, since the manager makes the adapter from this
    // template.
    AdMobManager::RegisterTemplate(engine().templates());
    mainThread_ = std::this_thread::get_id();

    AdMobEvents& e = AdMobEvents::Current();
    const std::pair<const char*, AdMobEvent*> all[] = {
        {"onBannerFailedToLoad", &e.onBannerFailedToLoad},
        {"onBannerPaidEvent", &e.onBannerPaidEvent},
        {"onInterstitialLoaded", &e.onInterstitialLoaded},
        {"onInterstitialFailedToLoad", &e.onInterstitialFailedToLoad},
        {"onInterstitialOpening", &e.onInterstitialOpening},
        {"onInterstitialClosed", &e.onInterstitialClosed},
        {"onInterstitialFailedToShow", &e.onInterstitialFailedToShow},
        {"onInterstitialImpression", &e.onInterstitialImpression},
        {"onInterstitialPaidEvent", &e.onInterstitialPaidEvent},
        {"onRewardAdLoaded", &e.onRewardAdLoaded},
        {"onRewardAdOpening", &e.onRewardAdOpening},
        {"onRewardAdClosed", &e.onRewardAdClosed},
        {"onRewardAdFailedToShow", &e.onRewardAdFailedToShow},
        {"onRewardAdDidRecordImpression", &e.onRewardAdDidRecordImpression},
        {"onRewardAdFailedToLoad", &e.onRewardAdFailedToLoad},
        {"onRewardAdPaidEvent", &e.onRewardAdPaidEvent},
        {"onRewardAdUserEarnReward", &e.onRewardAdUserEarnReward},
        {"onAOAdPaidEvent", &e.onAOAdPaidEvent},
        {"onAOAdFailedToPresentFullScreenContent", &e.onAOAdFailedToPresentFullScreenContent},
        {"onAOAdDidPresentFullScreenContent", &e.onAOAdDidPresentFullScreenContent},
        {"onAOAdDidDismissFullScreenContent", &e.onAOAdDidDismissFullScreenContent},
        {"onAOAdDidRecordImpression", &e.onAOAdDidRecordImpression},
    };
    for (const auto& [name, event] : all) {
        // Each listener keeps its own copy of the name, because the table ends with SetUp.
        links_.emplace_back(event->Connect([this, name = std::string(name)](AdPlacement::Type placement,
                                                                           const AdMobEventArgs& args) {
            // Noted here and checked in TearDown, so one off-thread event fails the test wherever
            // it happened.
            if (std::this_thread::get_id() != mainThread_) offMainThread_ = true;
            // Details follow in a fixed order, message, value, reward, and those that are absent
            // add nothing. A payment reads "onInterstitialPaidEvent 10 1500000 USD PRECISE", an
            // earned reward "onRewardAdUserEarnReward 5 hint 1".
            std::string text = name + " " + placement.ToString();
            if (!args.message.empty()) text += " " + args.message;
            if (args.value) text += " " + std::to_string(args.value->valueMicros) + " " + args.value->currencyCode +
                                    " " + args.value->precision;
            if (args.reward) text += " " + args.reward->type + " " + std::to_string(args.reward->amount);
            events_.push_back(text);
        }));
    }
}

void AdMobTest::TearDown() {
    // The listeners hold this fixture's address, so they go first.
    links_.clear();
    // The worker threads go before the engine whose objects their answers name.
    sdk::MobileAds::ResetForTests();
    MainThreadDispatcher::ResetForTests();
    EXPECT_FALSE(offMainThread_) << "an AdMob event fired off the main thread";
    AdsTest::TearDown();
}

// Call it after SetUp and before asking for ads or tapping; TapClose depends on the event system
// made here.
AdsManager& AdMobTest::StartAdMob() {
    // Touches reach the screen's buttons through an event system, as in the game.
    auto* events = engine::GameObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
    AdsManager& ads = Start();
    RunFrames(1);
    return ads;
}

// The answer stays in force for the format until another call replaces it.
void AdMobTest::Script(sdk::AdFormat format, ScriptedAdSource::Answer answer) {
    std::lock_guard lock(shared_->mutex);
    shared_->answers[format] = answer;
}

// Tests the condition before each frame and once more at the end, so success in the last frame
// counts. The condition runs many times and should therefore change nothing. A miss is recorded,
// but the test carries on.
void AdMobTest::Pump(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    EXPECT_TRUE(done()) << "did not settle within " << maxFrames << " frames";
}

void AdMobTest::PumpSeconds(double seconds) {
    // Sixty frames make a second, and adding 0.5 rounds to the nearest: 0.3 s gives 18 frames even
    // if the product falls just below 18.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
        RunFrames(1);
        // Sleeping in every eighth frame gives the worker some time yet keeps long waits short: 30
        // s is 1800 frames with 225 sleeps, about 0.07 s of requested sleep.
        if (i % 8 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
}

// Sends a marker through the SDK's delivery path and waits for it, then runs a frame for whatever
// the worker handed to the main thread.
void AdMobTest::DrainSdkWorker() {
    // Shared with the marker, so the flag still exists if the marker runs after the wait has given
    // up.
    auto reached = std::make_shared<std::atomic<bool>>(false);
    sdk::MobileAdsCore::Get().Deliver([reached] { reached->store(true); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!reached->load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    EXPECT_TRUE(reached->load()) << "the SDK's worker did not answer within 20 s";
    RunFrames(1);
}

sdk::AdPresenter& AdMobTest::presenter() {
    sdk::AdPresenter* presenter = sdk::AdPresenter::Current();
    // Throws so that a test without a presenter fails with a message instead of using a null
    // pointer.
    if (!presenter) throw std::logic_error("no ad presenter");
    return *presenter;
}

// Accepts a missing presenter as "no ad", which lets Pump poll it from the first frame.
bool AdMobTest::AdOnScreen() {
    auto* presenter = sdk::AdPresenter::Current();
    return presenter && presenter->showingFullScreen();
}

// Taps the middle of the button through the normal input path, so a covered or misplaced button
// would fail the test too.
void AdMobTest::TapClose() {
    engine::GameObject* close = presenter().gameObject().Find("AdSheet/TopBar/Close");
    ASSERT_NE(close, nullptr);
    const engine::Vec2 at = close->GetComponent<engine::RectTransform>()->ScreenCenterTopLeft();
    Tap(at.x, at.y);
    RunFrames(2);
}

// Returns a copy made under the lock, so callers can inspect it while the source goes on loading.
std::vector<std::string> AdMobTest::loads() {
    std::lock_guard lock(shared_->mutex);
    return shared_->loads;
}

// Matches a whole line: "onInterstitialLoaded" alone doesn't find "onInterstitialLoaded 2".
bool AdMobTest::HasEvent(const std::string& text) const {
    return std::find(events_.begin(), events_.end(), text) != events_.end();
}

}  // namespace qm::testing
