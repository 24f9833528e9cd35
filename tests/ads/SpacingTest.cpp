/*
 * Checks the rules that decide whether an ad may be loaded or shown: spacing, one load at a time,
 * suppression, reachability and the network used for app-open ads. Fixed frames of a quarter
 * second drive the manager's clock, so limits are tested to the exact frame. Tests load through
 * the fake network, show, then end the ad by calling its pending close callback. The journal tells
 * which requests reached a network, and the failure events and log lines tell why others did not.
 */
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/storage/Templates.h"
#include "tests/ads/AdsFixture.h"

namespace qm::testing {
namespace {

// Quarter-second frames keep the spacing clock exact and long waits short.
class SpacingTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // A quarter is exact in binary, so sums such as 59.75 carry no rounding error and "exactly
        // at the spacing" can be tested.
        engine().SetClock(std::make_unique<engine::FixedStepClock>(0.25));
        // The cap has to be above the frame step, or frames would be cut short and the clock would
        // run slow.
        engine().time().SetMaximumDeltaTime(1);
        AddNetwork(AD_NETWORK::GoogleAdmob);
    }
    // Needs a running game clock: with the time scale at 0 the loop would not end. A target
    // already passed runs no frame.
    void RunTo(float seconds) {
        while (AdsManager::time() < seconds) RunFrames(1);
    }
    bool LoadInterstitial(AdsManager& ads, AdPlacement::Type placement = AdPlacement::GameInterstitial) {
        std::optional<bool> loaded;
        ads.RequestInterstitialNoShow(placement, [&](bool ok) { loaded = ok; }, false);
        Settle([&] { return loaded.has_value(); });
        // No answer within the time Settle allows counts as not loaded.
        return loaded.value_or(false);
    }
};

TEST_F(SpacingTest, InterstitialsKeepTheirSpacingOnTheGameClock) {
    AdsManager& ads = Start();
    AdsManager::SetTimeBetweenAds(60);
    EXPECT_TRUE(ads.HasEnoughTimeBetweenInterstitial()) << "nothing shown yet";
    RunTo(100);
    ASSERT_TRUE(LoadInterstitial(ads));
    RunTo(100);
    // Loading can take frames, so the clock may be past 100 by now; the limits below are reckoned
    // from the measured moment.
    const float shownAt = AdsManager::time();
    ads.ShowInterstitial(AdPlacement::GameInterstitial);
    EXPECT_TRUE(AdsManager::ShowingInterstitial());
    net(AD_NETWORK::GoogleAdmob).pendingInterstitialClose(true);
    EXPECT_FALSE(AdsManager::ShowingInterstitial());

    // The last frame before the limit: 59.75 plus one step of 0.25 is 60.
    RunTo(shownAt + 59.75f);
    EXPECT_FALSE(ads.HasEnoughTimeBetweenInterstitial());
    // Game time standing still holds the spacing clock too.
    engine().time().SetTimeScale(0);
    // At normal speed these 20 frames would be 5 seconds and would carry the clock past the limit,
    // to 64.75.
    RunFrames(20);
    EXPECT_FLOAT_EQ(AdsManager::time(), shownAt + 59.75f);
    engine().time().SetTimeScale(1);
    RunTo(shownAt + 60);
    EXPECT_FLOAT_EQ(ads.GetTimeSinceLastShowInterstitial(), 60);
    EXPECT_TRUE(ads.HasEnoughTimeBetweenInterstitial()) << "allowed at exactly the spacing";
}

TEST_F(SpacingTest, AnInterstitialThatFailsToShowStillStartsASpacingPeriod) {
    AdsManager& ads = Start();
    AdsManager::SetTimeBetweenAds(60);
    ASSERT_TRUE(LoadInterstitial(ads));
    std::vector<std::pair<int, bool>> closed;
    auto link = AdsManager::OnInterAdClosedEvent().Connect(
        [&](AdPlacement::Type placement, bool success) { closed.push_back({placement, success}); });
    ads.ShowInterstitial(AdPlacement::GameInterstitial);
    // The network reports that the show failed. The closed event passes that on as false, yet the
    // spacing period has begun, so a failing ad is not retried at once.
    net(AD_NETWORK::GoogleAdmob).pendingInterstitialClose(false);
    net(AD_NETWORK::GoogleAdmob).pendingInterstitialClose(true);  // a second close is dropped
    EXPECT_EQ(closed, (std::vector<std::pair<int, bool>>{{2, false}}));
    EXPECT_FALSE(ads.HasEnoughTimeBetweenInterstitial());
}

TEST_F(SpacingTest, ShowingWithoutALoadedInterstitialOnlyLogs) {
    AdsManager& ads = Start();
    net(AD_NETWORK::GoogleAdmob).fill = Fill::NoFill;
    std::vector<std::string> failures;
    auto link = AdsManager::OnInterAdLoadFailedEvent().Connect(
        [&](AdPlacement::Type, const std::string& message) { failures.push_back(message); });
    // The single network has no fill, so the walk ends with nobody left to ask and reports one
    // failure for the whole round.
    EXPECT_FALSE(LoadInterstitial(ads));
    EXPECT_EQ(failures, std::vector<std::string>{"All ad networks load failed"});
    bool called = false;
    ads.ShowInterstitial(AdPlacement::GameInterstitial, [&](bool) { called = true; });
    // With nothing loaded the close callback is not called either, so a caller must not wait for
    // it to continue.
    EXPECT_FALSE(called);
    EXPECT_FALSE(AdsManager::ShowingInterstitial());
    EXPECT_TRUE(log_.Contains("currentAdsHelper is null due to all ads failed to load", engine::LogType::Error));
    // Nothing was shown, so no spacing period was started.
    EXPECT_TRUE(ads.HasEnoughTimeBetweenInterstitial());
}

TEST_F(SpacingTest, ASecondInterstitialLoadIsRefusedWhileOneRuns) {
    AdsManager& ads = Start();
    // Keeps the first load open for a few frames, so the second request meets it while it runs.
    net(AD_NETWORK::GoogleAdmob).answerAfterFrames = 3;
    std::vector<std::string> failures;
    auto link = AdsManager::OnInterAdLoadFailedEvent().Connect(
        [&](AdPlacement::Type, const std::string& message) { failures.push_back(message); });
    std::optional<bool> first, second;
    ads.RequestInterstitialNoShow(AdPlacement::GameInterstitial, [&](bool ok) { first = ok; }, false);
    ads.RequestInterstitialNoShow(AdPlacement::QuitLevel_Interstitial, [&](bool ok) { second = ok; }, false);
    // The refusal is given inside the call, since no frame has run yet. The first load goes on
    // untouched, and the journal shows that the refused one did not reach the network.
    EXPECT_EQ(second, false);
    EXPECT_EQ(failures, std::vector<std::string>{"Previous interstitial request is still loading"});
    Settle([&] { return first.has_value(); });
    EXPECT_EQ(first, true);
    EXPECT_EQ(journal_, std::vector<std::string>{"GoogleAdmob.RequestInterstitialNoShow(2)"});
}

TEST_F(SpacingTest, GameScreensShowAnInterstitialOnlyWhenItIsDue) {
    AdsManager& ads = Start();
    AdsManager::SetTimeBetweenAds(60);
    int carriedOn = 0;
    ads.ShowInterstitialIfDue(AdPlacement::GameInterstitial, [&] { ++carriedOn; });
    EXPECT_EQ(carriedOn, 1) << "the game goes on without waiting for the close";
    // Load and show have both happened within the one call, and the overlay has gone up and down
    // again, while the ad itself is still open.
    EXPECT_EQ(journal_, (std::vector<std::string>{"GoogleAdmob.RequestInterstitialNoShow(2)",
                                                  "GoogleAdmob.ShowInterstitial(2)"}));
    EXPECT_EQ(loadingToggles_, (std::vector<bool>{true, false}));
    net(AD_NETWORK::GoogleAdmob).pendingInterstitialClose(true);
    // Only 30 of the 60 seconds have passed, so the call just lets the game go on.
    RunTo(30);
    ads.ShowInterstitialIfDue(AdPlacement::QuitLevel_Interstitial, [&] { ++carriedOn; });
    EXPECT_EQ(carriedOn, 2);
    EXPECT_EQ(journal_.size(), 2u) << "not due: nothing is asked";
    net(AD_NETWORK::GoogleAdmob).fill = Fill::NoFill;
    // The first ad was shown at the start of the clock, so at 60 the next is due and a load is
    // asked for; the network now has no fill.
    RunTo(60);
    ads.ShowInterstitialIfDue(AdPlacement::QuitLevel_Interstitial, [&] { ++carriedOn; });
    EXPECT_EQ(carriedOn, 3);
    EXPECT_EQ(journal_.back(), "GoogleAdmob.RequestInterstitialNoShow(10)") << "no fill: nothing to show";
}

TEST_F(SpacingTest, WalksWaitOnRealTimeSoTheyFinishWhileGameTimeStandsStill) {
    AdsManager& ads = Start();
    net(AD_NETWORK::GoogleAdmob).answerAfterFrames = 4;
    // Frames still pass but game time does not. A walk that waited on game time would hang here.
    engine().time().SetTimeScale(0);
    std::optional<bool> loaded;
    ads.RequestInterstitialNoShow(AdPlacement::GameInterstitial, [&](bool ok) { loaded = ok; }, false);
    Settle([&] { return loaded.has_value(); }, 20);
    EXPECT_EQ(loaded, true);
    EXPECT_EQ(AdsManager::time(), 0) << "the spacing clock did not move";
}

TEST_F(SpacingTest, AnAdapterThatGoesWhileAskedCountsAsAFailure) {
    AdsManager& ads = Start();
    // Far more frames than the test needs, so the adapter is certain to be destroyed with the
    // request still open.
    net(AD_NETWORK::GoogleAdmob).answerAfterFrames = 600;
    std::optional<bool> loaded;
    // The final true asks for the loading overlay, which must be taken down even though the
    // adapter will not answer.
    ads.RequestInterstitialNoShow(AdPlacement::GameInterstitial, [&](bool ok) { loaded = ok; }, true);
    engine::GameObject::Destroy(&net(AD_NETWORK::GoogleAdmob).gameObject());
    Settle([&] { return loaded.has_value(); }, 60);
    EXPECT_EQ(loaded, false);
    EXPECT_EQ(loadingToggles_, (std::vector<bool>{true, false})) << "the overlay comes down";
    EXPECT_TRUE(log_.Contains("the GoogleAdmob adapter went before it answered", engine::LogType::Error));
}

// Suppression: not started, then each condition in its order.
TEST_F(SpacingTest, SuppressionAsksItsConditionsInOrder) {
    // Registered before the first Instance call, which builds the manager from this template.
    // Switching off automatic start gives the test a manager that exists but has not been
    // initialized.
    engine().templates().Register(AdsManager::kTemplate, [](engine::GameObject* parent) {
        auto* object = engine::GameObject::Create("AdsManager", parent);
        object->AddComponent<AdsManager>()->initializeAutomatically = false;
        return object;
    });
    AdsManager& idle = AdsManager::Instance();
    // Before Initialize ads count as suppressed, so an early caller gets no ad and an error in the
    // log.
    EXPECT_TRUE(idle.DoNotShowAds(AdPlacement::GameInterstitial));
    EXPECT_TRUE(log_.Contains("AdsManager has not been initialized.", engine::LogType::Error));
    idle.HideBanner();  // nothing to hide before start-up
    idle.Initialize();
    EXPECT_FALSE(idle.DoNotShowAds(AdPlacement::GameInterstitial));

    std::vector<std::string> asked;
    // Both conditions return true, so the recorded names show which were asked: had the second
    // been reached, the list would hold both.
    AdsManager::AddNoAds([&] { asked.push_back("first"); return true; });
    AdsManager::AddNoAds([&] { asked.push_back("second"); return true; });
    EXPECT_TRUE(idle.DoNotShowAds(AdPlacement::GameInterstitial));
    EXPECT_EQ(asked, (std::vector<std::string>{"first"})) << "asking stops at the first true";
}

TEST_F(SpacingTest, NoNetworkReachabilitySuppressesLoadsAndFailsRewards) {
    AdsManager& ads = Start();
    // Set after Start, so the manager is running and what is tested is the check made for each
    // request.
    engine().device().SetInternetReachable(false);
    EXPECT_FALSE(LoadInterstitial(ads));
    std::optional<bool> earned;
    std::vector<std::string> popups, logged;
    AdsManager::showErrorMessage() = [&](const RewardResult& r, const std::string&) { popups.push_back(r.message); };
    // Message and placement are joined, so "No Internet connection@5" also proves that the
    // placement was passed on.
    AdsManager::onAdLoadFailed() = [&](const std::string& m, const std::string& p) { logged.push_back(m + "@" + p); };
    AdsManager::Reward([&](bool ok) { earned = ok; }, AdPlacement::RewardMoreHint);
    Settle([&] { return earned.has_value(); });
    EXPECT_EQ(earned, false);
    EXPECT_EQ(popups, std::vector<std::string>{"No Internet connection"});
    EXPECT_EQ(logged, std::vector<std::string>{"No Internet connection@5"});
    // The checks come before any network is asked, so the fake has recorded nothing.
    EXPECT_TRUE(journal_.empty());
}

TEST_F(SpacingTest, AppOpenAdsKeepFiveSecondsApart) {
    AdsManager& ads = Start();
    EXPECT_TRUE(ads.HasEnoughTimeBetweenAppOpenAd());
    std::vector<bool> closes;
    auto record = [&](bool ok) { closes.push_back(ok); };
    RunTo(10);
    ads.ShowAppOpenAd(AdPlacement::Game_Resume_AppOpen, record);
    net(AD_NETWORK::GoogleAdmob).pendingAppOpenClose(true);
    // The ad at 10 is 4.75 seconds old here, so the request is refused and answered false at once;
    // at 15 exactly five seconds have passed and it is allowed.
    RunTo(14.75f);
    ads.ShowAppOpenAd(AdPlacement::Game_Resume_AppOpen, record);  // too soon: not asked
    RunTo(15);
    ads.ShowAppOpenAd(AdPlacement::Game_Resume_AppOpen, record);
    net(AD_NETWORK::GoogleAdmob).pendingAppOpenClose(true);
    EXPECT_EQ(closes, (std::vector<bool>{true, false, true}));
    // Three calls were made, but the refused one did not reach the network.
    EXPECT_EQ(journal_.size(), 2u);
}

TEST_F(SpacingTest, AppOpenLoadsGoToAdmobAloneAndOneAtATime) {
    AdsManager& ads = Start();
    net(AD_NETWORK::GoogleAdmob).answerAfterFrames = 2;
    std::optional<bool> first, second;
    // This load asks for the overlay and the next does not. The refused second one must not take
    // it down early, so the toggles show one rise and one fall.
    ads.RequestAppOpenAd(AdPlacement::Splash_AppOpen, [&](bool ok) { first = ok; }, true);
    ads.RequestAppOpenAd(AdPlacement::Splash_AppOpen, [&](bool ok) { second = ok; }, false);
    EXPECT_EQ(second, false);
    EXPECT_TRUE(log_.Contains("Previous app open ad request is still loading", engine::LogType::Warning));
    Settle([&] { return first.has_value(); });
    EXPECT_EQ(first, true);
    EXPECT_FALSE(AdsManager::IsLoadingAppOpenAd());
    EXPECT_EQ(loadingToggles_, (std::vector<bool>{true, false}));
}

// Built on AdsTest directly, because the SetUp of SpacingTest would add the Admob adapter.
class NoAdmobTest : public AdsTest {};

TEST_F(NoAdmobTest, AppOpenWithoutTheAdmobAdapterAnswersFalse) {
    AddNetwork(AD_NETWORK::FAN);
    AdsManager& ads = Start();
    std::optional<bool> shown, loaded;
    ads.ShowAppOpenAd(AdPlacement::Game_Resume_AppOpen, [&](bool ok) { shown = ok; });
    // Answered within the call, without a frame, so a game waiting for the close is not left
    // hanging.
    EXPECT_EQ(shown, false);
    EXPECT_TRUE(log_.Contains("Show Open Ad failed. No Admob Helper.", engine::LogType::Error));
    ads.RequestAppOpenAd(AdPlacement::Game_Resume_AppOpen, [&](bool ok) { loaded = ok; }, false);
    Settle([&] { return loaded.has_value(); });
    // The load ends with false as well, rather than falling back to the FAN network.
    EXPECT_EQ(loaded, false);
    EXPECT_TRUE(journal_.empty()) << "the other network is never asked for app-open ads";
    EXPECT_TRUE(log_.Contains("AdmobManager not found in Templates", engine::LogType::Info));
}

}  // namespace
}  // namespace qm::testing
