/*
 * Asks for ads through the ads manager, or the AdMob adapter directly, and checks what the caller
 * hears, which adapter events fire and what the presenter has on screen. A scripted source stands
 * in for the network: a test sets a format's answer before asking, then pumps frames until the
 * answer has come over from the SDK's worker. The tables drive parameterised tests for load
 * results, early and late closes, repeated or reordered reward events and time-outs. The remaining
 * tests follow one ad through a longer life, such as a late load kept for the next request or a
 * banner hidden and shown again.
 */
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdMobManager.h"
#include "engine/core/GameObject.h"
#include "sdk/MobileAds.h"
#include "tests/ads/AdMobFixture.h"

namespace qm::testing {
namespace {

using Answer = ScriptedAdSource::Answer;
using sdk::AdFormat;

// Puts type and message in one string so that a single comparison covers both: a failed load with
// the message "no fill" reads "LoadFailed:no fill", and a result without a message is the bare
// type, such as "Finished".
std::string Text(const RewardResult& r) {
    return std::string(ToString(r.type)) + (r.message.empty() ? "" : ":" + r.message);
}

// One load per ad kind through the ads manager: what the caller hears and the adapter's events.
struct LoadCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    AdFormat format;
    Answer answer;
    // "true" or "false" for the formats with a yes-or-no callback, the Text form for the two
    // rewarded ones.
    const char* heard;
    const char* event;  // an AdMob event that must have fired, or ""
};

const LoadCase kLoadCases[] = {
    {"BannerFills", AdFormat::Banner, Answer::Fill, "true", "onBannerPaidEvent 1 1500000 USD PRECISE"},
    {"BannerNoFill", AdFormat::Banner, Answer::NoFill, "false", "onBannerFailedToLoad 1 no fill"},
    {"InterstitialFills", AdFormat::Interstitial, Answer::Fill, "true", "onInterstitialLoaded 2"},
    {"InterstitialFails", AdFormat::Interstitial, Answer::Fail, "false", "onInterstitialFailedToLoad 2 server said 500"},
    {"RewardedInterstitialFills", AdFormat::RewardedInterstitial, Answer::Fill, "Finished", ""},
    {"RewardedInterstitialNoFill", AdFormat::RewardedInterstitial, Answer::NoFill, "LoadFailed:no fill", ""},
    {"AppOpenFills", AdFormat::AppOpen, Answer::Fill, "true", ""},
    {"AppOpenNoFill", AdFormat::AppOpen, Answer::NoFill, "false", ""},
    {"RewardedNoFill", AdFormat::Rewarded, Answer::NoFill,
     "LoadFailed:Ad loads failed. Please check internet connection.", "onRewardAdFailedToLoad 5 no fill"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LoadCase. Failures then print the case's name instead of its raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class AdMobLoadTest : public AdMobTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(AdMobLoadTest, TheCallerHearsOnceOnTheMainThread) {
    const LoadCase& c = GetParam();
    AdsManager& ads = StartAdMob();
    // Set before the request goes out, so that the load meets this answer.
    Script(c.format, c.answer);
    std::vector<std::string> heard;
    // The two callback shapes write to one list, which lets a single expectation serve all five
    // formats.
    auto onBool = [&](bool ok) { heard.push_back(ok ? "true" : "false"); };
    auto onReward = [&](RewardResult r) { heard.push_back(Text(r)); };
    // Four of the calls load without putting a full-screen ad up. Reward loads and shows in one
    // go, so its row here is the failing one, and filled videos are covered by the close tests
    // below.
    switch (c.format) {
        case AdFormat::Banner: ads.ShowBanner(AdPlacement::GameBanner, onBool); break;
        case AdFormat::Interstitial: ads.RequestInterstitialNoShow(AdPlacement::GameInterstitial, onBool, true); break;
        case AdFormat::RewardedInterstitial:
            ads.RequestInterstitialRewardedNoShow(AdPlacement::InterstitialRewarded, onReward, false);
            break;
        case AdFormat::AppOpen: ads.RequestAppOpenAd(AdPlacement::Game_Resume_AppOpen, onBool, false); break;
        case AdFormat::Rewarded: AdsManager::Reward(AdPlacement::RewardMoreHint, onReward); break;
    }
    // The callback and the event need not arrive in the same frame, so both are awaited. A row
    // with an empty event waits for the callback alone.
    Pump([&] { return !heard.empty() && (std::string(c.event).empty() || HasEvent(c.event)); });
    // Thirty more frames give a second callback time to turn up, which the one-element comparison
    // would then catch.
    PumpSeconds(0.5);
    EXPECT_EQ(heard, std::vector<std::string>{c.heard});
    if (*c.event) {
        EXPECT_TRUE(HasEvent(c.event)) << ::testing::PrintToString(events_);
    }
    if (c.format == AdFormat::Banner) {
        EXPECT_EQ(presenter().visibleBanners(), c.answer == Answer::Fill ? 1 : 0);
    }
}

// The generator gives names such as
// Kinds/AdMobLoadTest.TheCallerHearsOnceOnTheMainThread/BannerFills.
INSTANTIATE_TEST_SUITE_P(Kinds, AdMobLoadTest, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The ad is loaded for GameInterstitial, placement 2, but shown for QuitLevel_Interstitial,
// placement 10. The events of the showing must carry 10, the placement it was shown for.
TEST_F(AdMobTest, AnInterstitialShowsFullScreenAndReportsItsEventsAndClose) {
    AdsManager& ads = StartAdMob();
    bool loaded = false;
    ads.RequestInterstitialNoShow(AdPlacement::GameInterstitial, [&](bool ok) { loaded = ok; }, true);
    Pump([&] { return loaded; });
    // Declared before the connection that writes to it, so it is destroyed after it.
    std::vector<std::string> closed;
    auto link = AdsManager::OnInterAdClosedEvent().Connect(
        [&](AdPlacement::Type p, bool ok) { closed.push_back(p.ToString() + (ok ? " true" : " false")); });
    ads.ShowInterstitial(AdPlacement::QuitLevel_Interstitial);
    Pump([&] { return HasEvent("onInterstitialPaidEvent 10 1500000 USD PRECISE"); });
    EXPECT_TRUE(AdOnScreen());
    EXPECT_TRUE(AdMobManager::instance()->showingAds());
    TapClose();
    Pump([&] { return !closed.empty(); });
    EXPECT_EQ(closed, std::vector<std::string>{"10 true"});
    // A shown interstitial is used up: after the close both showing flags are down and none is
    // loaded.
    EXPECT_FALSE(AdsManager::ShowingInterstitial());
    EXPECT_FALSE(AdMobManager::instance()->showingAds());
    EXPECT_FALSE(AdMobManager::instance()->interstitialLoaded());
    for (const char* e : {"onInterstitialOpening 10", "onInterstitialImpression 10", "onInterstitialClosed 10"})
        EXPECT_TRUE(HasEvent(e)) << e;
    // The ad source writes to this state too, so it is read under the mutex. A single entry means
    // that one showing counted one impression.
    std::lock_guard lock(shared_->mutex);
    EXPECT_EQ(shared_->impressions, std::vector<std::string>{"interstitial-1"});
}

// A rewarded video earns its reward only when its countdown ran out before the close.
struct CloseCase {
    const char* name;
    // Counted from the moment the ad is on screen, in pumped frames rather than wall-clock time.
    double closeAfterSeconds;
    const char* result;
};

// The rows lie on either side of the countdown: 0.5 s is 30 frames and too early, 2.5 s is 150
// frames and enough.
const CloseCase kCloseCases[] = {
    {"ClosedEarly", 0.5, "Canceled"},
    {"ClosedAfterTheCountdown", 2.5, "Finished"},
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class AdMobRewardCloseTest : public AdMobTest, public ::testing::WithParamInterface<CloseCase> {};

// Nothing is scripted, so the source gives its default answer, a fill, and Reward goes straight on
// to show the video.
TEST_P(AdMobRewardCloseTest, TheResultFollowsTheCountdown) {
    StartAdMob();
    std::vector<std::string> heard;
    AdsManager::Reward(AdPlacement::RewardMoreHint, [&](RewardResult r) { heard.push_back(Text(r)); });
    Pump([&] { return AdOnScreen(); });
    PumpSeconds(GetParam().closeAfterSeconds);
    TapClose();
    Pump([&] { return !heard.empty(); });
    // Time for a second or contradicting result to arrive before the list is compared.
    PumpSeconds(1.5);
    EXPECT_EQ(heard, std::vector<std::string>{GetParam().result});
    // Checks both directions: the earn event must be there after "Finished" and must be absent
    // after "Canceled".
    EXPECT_EQ(HasEvent("onRewardAdUserEarnReward 5 hint 1"), std::string(GetParam().result) == "Finished");
    // Opening, impression, payment and close are reported whether or not the reward was earned.
    for (const char* e : {"onRewardAdLoaded 5", "onRewardAdOpening 5", "onRewardAdDidRecordImpression 5",
                          "onRewardAdPaidEvent 5 1500000 USD PRECISE", "onRewardAdClosed 5"})
        EXPECT_TRUE(HasEvent(e)) << e;
    EXPECT_FALSE(AdMobManager::instance()->showingAds());
    // The shown ad left the cache, which loads the next one.
    Pump([&] { return loads().size() == 2; });
}

INSTANTIATE_TEST_SUITE_P(Closes, AdMobRewardCloseTest, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The SDK's earn and close events twice, late, in the other order, or after the asking screen
// went: one reward, one closed event.
struct EventOrderCase {
    const char* name;
    const char* steps;  // E earn, C close, w a short pause, X the asking screen goes
    // False when the screen is destroyed before the result is ready; the closed event is still
    // expected then.
    bool screenHears;
};

// "C w E" closes the ad, runs 18 frames and then earns, and still has to end as "Finished". The
// adapter therefore can't settle on "Canceled" the moment a close arrives; it has to leave room
// for a late earn event.
const EventOrderCase kEventOrderCases[] = {
    {"EarnThenClose", "E C", true},
    {"CloseThenEarn", "C E", true},
    {"EverythingTwice", "E E C C", true},
    {"LateEarn", "C w E", true},
    {"ScreenGoneBeforeTheClose", "E X C", false},
};

void PrintTo(const EventOrderCase& c, std::ostream* os) { *os << c.name << " (" << c.steps << ")"; }

class AdMobRewardOnceTest : public AdMobTest, public ::testing::WithParamInterface<EventOrderCase> {};

// Fires the ad's events by hand in the row's order, then lets the real close button add one more
// close. Whatever the order, one result and one closed event may come out.
TEST_P(AdMobRewardOnceTest, TheRewardIsGrantedOnce) {
    StartAdMob();
    auto* screen = engine::GameObject::Create("HintScreen");
    std::vector<std::string> heard, closedEvents;
    auto link = AdsManager::OnRewardAdClosedEvent().Connect(
        [&](AdPlacement::Type p, RewardResult r) { closedEvents.push_back(p.ToString() + " " + Text(r)); });
    // The last argument ties the callback to the screen: once that object is destroyed, the result
    // is no longer delivered to it.
    AdsManager::Reward(AdPlacement::RewardMoreHint, [&](RewardResult r) { heard.push_back(Text(r)); }, screen);
    Pump([&] { return AdOnScreen(); });
    // Fetched once, so that every step acts on the same ad, even after its close event has fired.
    sdk::FullScreenAd* ad = presenter().currentAd();
    ASSERT_NE(ad, nullptr);
    std::istringstream steps(GetParam().steps);
    for (std::string step; steps >> step;) {
        if (step == "E") ad->PresenterEarned();
        // Fires on the ad itself and leaves the presenter's sheet up, which is why TapClose can
        // still find its button after the steps.
        if (step == "C") ad->OnAdFullScreenContentClosed.Fire();
        if (step == "w") PumpSeconds(0.3);
        if (step == "X") engine::GameObject::Destroy(screen);
        // Lets each step take effect before the next one, so the letters really happen in the
        // written order.
        DrainSdkWorker();
    }
    TapClose();  // the presenter's own close comes on top
    DrainSdkWorker();
    PumpSeconds(2);
    EXPECT_EQ(heard, GetParam().screenHears ? std::vector<std::string>{"Finished"} : std::vector<std::string>{});
    // Expected in every row, also when the screen has gone: listeners of the manager's event don't
    // depend on who asked.
    EXPECT_EQ(closedEvents, std::vector<std::string>{"5 Finished"});
}

INSTANTIATE_TEST_SUITE_P(Orders, AdMobRewardOnceTest, ::testing::ValuesIn(kEventOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Self time-outs: 12 s of game time, or the real-time budget while game time stands still.
struct TimeoutCase {
    const char* name;
    AdFormat format;
    // 0 stops game time, so a time-out that counted game time alone would not end the load.
    float timeScale;
    double quietSeconds;  // nothing is heard before
    const char* heard;
};

// Each row is silent for quietSeconds and must answer within one more second. On game time that is
// 11.5 to 12.5 s, around the 12 s limit; with time stopped it is 29.5 to 30.5 s.
const TimeoutCase kTimeoutCases[] = {
    {"InterstitialOnGameTime", AdFormat::Interstitial, 1, 11.5, "false"},
    {"InterstitialWhileTimeStandsStill", AdFormat::Interstitial, 0, 29.5, "false"},
    {"RewardedOnGameTime", AdFormat::Rewarded, 1, 11.5, "LoadFailed:Rewarded Ad self timeout."},
    {"RewardedWhileTimeStandsStill", AdFormat::Rewarded, 0, 29.5, "LoadFailed:Rewarded Ad self timeout."},
};

void PrintTo(const TimeoutCase& c, std::ostream* os) { *os << c.name; }

class AdMobTimeoutTest : public AdMobTest, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(AdMobTimeoutTest, AnUnansweredLoadEndsWithinItsBudget) {
    const TimeoutCase& c = GetParam();
    AdsManager& ads = StartAdMob();
    // Hold leaves the load unanswered, so what the caller hears comes from the adapter's own
    // time-out.
    Script(c.format, Answer::Hold);
    world().time().SetTimeScale(c.timeScale);
    std::vector<std::string> heard;
    if (c.format == AdFormat::Interstitial) {
        // The final true asks for the loading overlay. It matters here, because a load without the
        // overlay has no such time-out.
        ads.RequestInterstitialNoShow(AdPlacement::GameInterstitial, [&](bool ok) { heard.push_back(ok ? "true" : "false"); }, true);
    } else {
        AdsManager::Reward(AdPlacement::RewardMoreHint, [&](RewardResult r) { heard.push_back(Text(r)); });
    }
    PumpSeconds(c.quietSeconds);
    EXPECT_TRUE(heard.empty());
    PumpSeconds(1);
    EXPECT_EQ(heard, std::vector<std::string>{c.heard});
    // The overlay went up once and came down once; a load that ended without clearing it would
    // leave just the first entry.
    EXPECT_EQ(loadingToggles_, (std::vector<bool>{true, false}));
}

INSTANTIATE_TEST_SUITE_P(Budgets, AdMobTimeoutTest, ::testing::ValuesIn(kTimeoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The caller of the timed-out load has already heard false, so the late ad must not be reported to
// it again. It is kept, and the next request gets it.
TEST_F(AdMobTest, AnInterstitialThatLoadsAfterItsTimeOutServesTheNextRequest) {
    AdsManager& ads = StartAdMob();
    Script(AdFormat::Interstitial, Answer::Hold);
    std::vector<bool> heard;
    ads.RequestInterstitialNoShow(AdPlacement::GameInterstitial, [&](bool ok) { heard.push_back(ok); }, true);
    PumpSeconds(12.5);
    ASSERT_EQ(heard, std::vector<bool>{false});
    EXPECT_TRUE(HasEvent("onInterstitialFailedToLoad 2 Self Timeout"));
    source_->ReleaseHeld();
    Pump([&] { return AdMobManager::instance()->interstitialLoaded(); });
    EXPECT_FALSE(HasEvent("onInterstitialLoaded 2"));  // the late load is kept quietly

    ads.RequestInterstitialNoShow(AdPlacement::GameInterstitial, [&](bool ok) { heard.push_back(ok); }, true);
    Pump([&] { return heard.size() == 2; });
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    // Still the first load: the second request was met from the ad that came late.
    EXPECT_EQ(loads().size(), 1u);
    ads.ShowInterstitial(AdPlacement::GameInterstitial);
    Pump([&] { return AdOnScreen(); });
}

TEST_F(AdMobTest, AnInterstitialLoadWithoutTheOverlayWaitsForTheNetwork) {
    AdsManager& ads = StartAdMob();
    Script(AdFormat::Interstitial, Answer::Hold);
    std::vector<bool> heard;
    ads.RequestInterstitialNoShow(AdPlacement::GameInterstitial, [&](bool ok) { heard.push_back(ok); }, false);
    // One second past the 12 s limit that applies with the overlay.
    PumpSeconds(13);
    EXPECT_TRUE(heard.empty());
    source_->ReleaseHeld();
    Pump([&] { return !heard.empty(); });
    EXPECT_EQ(heard, std::vector<bool>{true});
}

// An app-open ad asked for while a full-screen ad of the adapter is up answers false.
TEST_F(AdMobTest, AnAppOpenAdWhileAnotherAdIsShowingAnswersFalse) {
    AdsManager& ads = StartAdMob();
    std::vector<std::string> heard;
    // Both ads are loaded up front, so the refusal below can't be blamed on a missing ad.
    ads.RequestAppOpenAd(AdPlacement::Game_Resume_AppOpen, [&](bool ok) { heard.push_back(ok ? "loaded" : "no"); }, false);
    ads.RequestInterstitialNoShow(AdPlacement::GameInterstitial, [&](bool ok) { heard.push_back(ok ? "inter" : "no"); }, false);
    Pump([&] { return heard.size() == 2; });
    ads.ShowInterstitial(AdPlacement::GameInterstitial);
    Pump([&] { return AdOnScreen(); });
    // Goes to the adapter directly, which puts its own check to the test rather than the
    // manager's.
    AdMobManager::instance()->ShowAppOpenAd(AdPlacement::Game_Resume_AppOpen,
                                            [&](bool ok) { heard.push_back(ok ? "shown" : "refused"); });
    // No frame has run since the call, so the refusal has to come from within it.
    EXPECT_EQ(heard.back(), "refused");
    TapClose();
    // The interstitial must be fully gone, or the next app-open ad would be refused as well.
    Pump([&] { return !AdMobManager::instance()->showingAds(); });
    // The ready app-open ad was not used up by the refusal.
    ads.ShowAppOpenAd(AdPlacement::Game_Resume_AppOpen, [&](bool ok) { heard.push_back(ok ? "dismissed" : "failed"); });
    Pump([&] { return AdOnScreen(); });
    // Asked for while the first app-open ad is still up. It is turned down at once, so "spaced"
    // comes before "dismissed" in the list.
    ads.ShowAppOpenAd(AdPlacement::Splash_AppOpen, [&](bool ok) { heard.push_back(ok ? "second" : "spaced"); });
    TapClose();
    // The callback of a successful show comes when the ad is dismissed, not when it opens.
    Pump([&] { return heard.back() == "dismissed"; });
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "inter", "refused", "spaced", "dismissed"}));
    EXPECT_TRUE(HasEvent("onAOAdDidPresentFullScreenContent 8"));
    EXPECT_TRUE(HasEvent("onAOAdDidRecordImpression 8"));
    EXPECT_TRUE(HasEvent("onAOAdPaidEvent 8 1500000 USD PRECISE"));
    EXPECT_TRUE(HasEvent("onAOAdDidDismissFullScreenContent 8"));
}

}  // namespace
}  // namespace qm::testing

namespace qm::testing {
namespace {

TEST_F(AdMobTest, AHiddenBannerComesBackAtOnceAndAnotherPlacementReplacesIt) {
    StartAdMob();
    AdMobManager& admob = *AdMobManager::instance();
    std::vector<std::string> heard;
    // Builds a callback that writes its own label in front of the answer, so one list shows both
    // who was called and in what order.
    auto note = [&](const char* who) { return [&heard, who](bool ok) { heard.push_back(std::string(who) + (ok ? " true" : " false")); }; };
    admob.ShowBanner(AdPlacement::GameBanner, note("first"));
    Pump([&] { return presenter().visibleBanners() == 1; });
    admob.HideBanner();
    RunFrames(1);
    // Hiding takes the banner off the screen but keeps it loaded, which the next request relies
    // on.
    EXPECT_EQ(presenter().visibleBanners(), 0);
    admob.ShowBanner(AdPlacement::GameBanner, note("again"));
    EXPECT_EQ(heard, (std::vector<std::string>{"first true", "again true"}));  // at once, without a load
    RunFrames(1);
    EXPECT_EQ(presenter().visibleBanners(), 1);
    EXPECT_EQ(loads().size(), 1u);

    // A banner that loads after it was hidden stays hidden but still reports its load.
    Script(sdk::AdFormat::Banner, Answer::Hold);
    // Another placement can't reuse the loaded banner, so this starts a second load, held until
    // after the hide.
    admob.ShowBanner(AdPlacement::ADMOB_GameRevive_MiniDOD_Rewarded, note("other"));
    admob.HideBanner();
    source_->ReleaseHeld();
    Pump([&] { return heard.size() == 3; });
    // Twelve frames in which a banner shown by mistake would become visible.
    PumpSeconds(0.2);
    EXPECT_EQ(heard.back(), "other true");
    EXPECT_EQ(presenter().visibleBanners(), 0);  // the first banner went with the replacement
    EXPECT_EQ(loads().size(), 2u);
}

}  // namespace
}  // namespace qm::testing

namespace qm::testing {
namespace {

// StartAdMob is left out on purpose: instance() has to bring up the ads manager, which makes the
// adapter from the template registered in SetUp. Manager and later calls must then give the same
// object.
TEST_F(AdMobTest, AskingForTheAdapterFirstStartsTheAdsManagerThatMakesIt) {
    AdMobManager* admob = AdMobManager::instance();
    ASSERT_NE(admob, nullptr);
    EXPECT_TRUE(AdsManager::Initialized());
    EXPECT_EQ(AdsManager::Instance().GetAdsNetworkHelper(AD_NETWORK::GoogleAdmob), admob);
    EXPECT_EQ(AdMobManager::instance(), admob);
}

}  // namespace
}  // namespace qm::testing
