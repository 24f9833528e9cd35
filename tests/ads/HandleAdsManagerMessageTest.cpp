/*
 * These tests check how the ad hooks turn ad-manager callbacks and adapter events into analytics
 * events, stored close counts, an error popup, revenue reports and muted sound. A test starts the
 * manager and the hooks through the fixture, fires the static events of AdsManager and AdMobEvents
 * by hand, and reads the result back from the recorded events, the log, the prefs and the audio
 * volumes. The start order matters: adapter events are picked up once the manager runs, and one
 * test starts the hooks first to show it. Table-driven cases share one set of hooks, so what one
 * row leaves behind reaches the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdMobEvents.h"
#include "ads/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Prefs.h"
#include "services/AudioManager.h"
#include "tests/ads/AdHooksFixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Type = RewardResult::Type;

// Both running counts: what closes one, what must not, and what it logs.
struct CounterCase {
    // The name becomes the suffix of the parameterized test, so it has to stay unique and
    // alphanumeric.
    const char* name;
    const char* key;
    const char* campaign;
    const char* countEvent;
    // Plain function pointers are enough because the lambdas in the table capture nothing and
    // reach the manager through its static events.
    void (*closeCounted)();
    void (*closeNotCounted)();
};

const CounterCase kCounters[] = {
    {"Interstitial", HandleAdsManagerMessage::kInterAdClosedTotalKey, "Camp_InterClose_", "InterClose",
     [] { AdsManager::OnInterAdClosedEvent().Invoke(AdPlacement::GameInterstitial, true); },
     [] { AdsManager::OnInterAdClosedEvent().Invoke(AdPlacement::GameInterstitial, false); }},
    {"Rewarded", HandleAdsManagerMessage::kRewardAdClosedTotalKey, "Camp_RewardedComplete_", "RewardedComplete",
     [] { AdsManager::OnRewardAdClosedEvent().Invoke(AdPlacement::RewardMoreHint, {Type::Finished, ""}); },
     [] {
         // Three uncounted closes per call: over the 25 rounds of the first test that makes 75
         // events that must leave the stored count at 25.
         for (Type t : {Type::Canceled, Type::LoadFailed, Type::Loading})
             AdsManager::OnRewardAdClosedEvent().Invoke(AdPlacement::RewardMoreHint, {t, "x"});
     }},
};

class RunningCountTest : public AdHooksTest, public ::testing::WithParamInterface<CounterCase> {};

// Compares the complete event sequence, so a missing, extra or misplaced event fails. The 25
// rounds give 25 count events plus campaigns at 5, 10, 15 and 20, which makes 29 in all.
TEST_P(RunningCountTest, EveryFifthUpToTheTwentiethLogsTheCampaignAndOnlyCountedClosesCount) {
    const CounterCase& c = GetParam();
    StartAds();
    StartHooks();
    std::vector<std::string> expected;
    for (int n = 1; n <= 25; ++n) {
        // The uncounted close comes first in each round. If it were counted, the campaign for 5
        // would turn up in round 3, and if it logged something, the sequence would not match.
        c.closeNotCounted();
        c.closeCounted();
        // At a multiple of five the campaign event precedes the count event of the same close:
        // round 5 gives Camp_InterClose_5 and then InterClose.
        if (n % 5 == 0 && n <= 20) expected.push_back(c.campaign + std::to_string(n));
        expected.push_back(c.countEvent);
    }
    EXPECT_THAT(EventNames(), ElementsAreArray(expected));
    const auto events = Events();
    // Round 1 logs no campaign, so the first event is the count event and carries the count that
    // includes the close just made.
    EXPECT_EQ(events.front().params, (nlohmann::json{{"count", 1}}));
    EXPECT_EQ(events.back().params, (nlohmann::json{{"count", 25}})) << "the 25th logs only the count";
    EXPECT_EQ(engine().prefs().GetInt(c.key), 25);
}

TEST_P(RunningCountTest, TheCountGoesOnFromTheStoredOneAndIsSavedAtOnce) {
    const CounterCase& c = GetParam();
    // Stored before the hooks start, like a count left by an earlier session. One more close makes
    // 5, which is also the first count with a campaign.
    engine().prefs().SetInt(c.key, 4);
    StartAds();
    StartHooks();
    c.closeCounted();
    EXPECT_THAT(EventNames(), ElementsAre(std::string(c.campaign) + "5", c.countEvent));
    // A second Prefs object on the same path sees what is on disk, not what the engine's own
    // object holds in memory. The test never saves explicitly, so the 5 can be there only if
    // counting the close wrote it.
    engine::Prefs reread(engine().prefs().filePath());
    reread.Load();
    EXPECT_EQ(reread.GetInt(c.key), 5) << "written through to the stored file";
}

INSTANTIATE_TEST_SUITE_P(Counters, RunningCountTest, ::testing::ValuesIn(kCounters),
                         [](const auto& info) { return std::string(info.param.name); });

// The length of the message sent, how many of its characters reach the analytics event, and
// whether the cut is announced in the log.
struct TrimCase {
    size_t length;
    size_t logged;
    bool warned;
};

TEST_F(AdHooksTest, LoadErrorsAreLoggedPerPlacementCutTo39CharactersWithAWarning) {
    StartAds();
    StartHooks();
    // 40 is the shortest length that gets cut and 39 the longest that passes whole. The empty
    // message is still logged, with an empty text and no warning.
    const TrimCase cases[] = {{45, 39, true}, {40, 39, true}, {39, 39, false}, {0, 0, false}};
    for (const TrimCase& c : cases) {
        // Without this the warning from the 45-character row would still be in the log when the
        // 39-character row expects none.
        log_.Clear();
        std::string message;
        // The letters run a to z and start again, so the kept part is recognizable: of 45
        // characters the first 39 begin with 'a', while the last 39 would begin with 'g'.
        for (size_t i = 0; i < c.length; ++i) message += static_cast<char>('a' + i % 26);
        AdsManager::LogError(message, "5");
        const auto events = Events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().name, "AdsError_5");
        EXPECT_EQ(events.back().params, (nlohmann::json{{"message", message.substr(0, c.logged)}})) << c.length;
        EXPECT_EQ(log_.Contains(HandleAdsManagerMessage::kTrimWarning, engine::LogType::Warning), c.warned)
            << c.length;
    }
}

// Follows one failed request through three outlets: the caller's result, the popup and the
// analytics event. The popup wraps the message in a sentence, while the event carries the bare
// message.
TEST_F(AdHooksTest, AHiddenRewardedAdLogsTheErrorAndShowsTheFullMessageInAnOkPopup) {
    StartAds();
    // Hides all placements, so the request ends as a failed load with the text "Disabled" and
    // needs no ad from the adapter.
    AdsManager::configPlacementHideAds() = [](AdPlacement::Type) { return true; };
    StartHooks();
    std::optional<RewardResult> result;
    AdsManager::Reward(AdPlacement::RewardMoreHint, [&](RewardResult r) { result = r; });
    // The result may arrive on a later frame, so the test waits for the callback before it looks
    // at the popup and the events.
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->type, Type::LoadFailed);
    EXPECT_EQ(PopupText(), "There was a problem displaying this ads. Disabled. Please try again later.");
    const auto events = Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().name, "AdsError_5");
    EXPECT_EQ(events.front().params, (nlohmann::json{{"message", "Disabled"}}));
    // A load that failed is not a completed rewarded ad, so the running count stays where it was.
    EXPECT_EQ(engine().prefs().GetInt(HandleAdsManagerMessage::kRewardAdClosedTotalKey), 0);
}

TEST_F(AdHooksTest, AnErrorHookInstalledBeforeKeepsRunning) {
    StartAds();
    std::vector<std::string> earlier;
    // Assigned before StartHooks, because that order is the point: the hooks must keep the
    // callback they find and call it as well as their own, not replace it.
    AdsManager::onAdLoadFailed() = [&](const std::string& m, const std::string& p) { earlier.push_back(p + ":" + m); };
    StartHooks();
    AdsManager::LogError("No fill", "2");
    EXPECT_THAT(earlier, ElementsAre("2:No fill"));
    EXPECT_THAT(EventNames(), ElementsAre("AdsError_2"));
}

// Each adapter event and the analytics event its handler logs.
struct RouteCase {
    // A pointer to a member, so one loop can fire whichever event a row names on the current
    // AdMobEvents object.
    AdMobEvent AdMobEvents::*event;
    // Null means that firing the event must log nothing.
    const char* logged;
};

TEST_F(AdHooksTest, EveryAdapterEventReachesItsHandlerOnceTheManagerHasStarted) {
    StartHooks();  // before the manager: the adapter's events are taken up only once it starts
    AdMobEvents& events = AdMobEvents::Current();
    // Nothing has subscribed yet, so this load goes unreported, and the later start must not
    // replay it either.
    events.onInterstitialLoaded.Invoke(AdPlacement::GameInterstitial, {});
    EXPECT_THAT(EventNames(), IsEmpty());
    StartAds();

    // The rows are all fired with GameInterstitial, so the rewarded and app-open names end in 2 as
    // well: the suffix follows the placement passed along, not the ad kind.
    const RouteCase cases[] = {
        {&AdMobEvents::onInterstitialLoaded, "AdmobLoaded_2"},
        {&AdMobEvents::onRewardAdLoaded, "AdmobLoaded_2"},
        {&AdMobEvents::onInterstitialFailedToLoad, "AdmobFailLoad_2"},
        {&AdMobEvents::onRewardAdFailedToLoad, "AdmobFailLoad_2"},
        {&AdMobEvents::onInterstitialOpening, "AdmobOpen_2"},
        {&AdMobEvents::onRewardAdOpening, "AdmobOpen_2"},
        {&AdMobEvents::onAOAdDidPresentFullScreenContent, "AdmobOpen_2"},
        {&AdMobEvents::onInterstitialClosed, "AdmobClosed_2"},
        {&AdMobEvents::onRewardAdClosed, "AdmobClosed_2"},
        {&AdMobEvents::onAOAdDidDismissFullScreenContent, "AdmobClosed_2"},
        {&AdMobEvents::onInterstitialFailedToShow, "AdmobFailShow_2"},
        {&AdMobEvents::onRewardAdFailedToShow, "AdmobFailShow_2"},
        {&AdMobEvents::onAOAdFailedToPresentFullScreenContent, "AdmobFailShow_2"},
        {&AdMobEvents::onInterstitialImpression, "AdmobImpression_2"},
        {&AdMobEvents::onRewardAdDidRecordImpression, "AdmobImpression_2"},
        {&AdMobEvents::onAOAdDidRecordImpression, "AdmobImpression_2"},
        {&AdMobEvents::onRewardAdUserEarnReward, "AdmobUserEarnReward_2"},
        {&AdMobEvents::onBannerFailedToLoad, nullptr},
    };
    for (const RouteCase& c : cases) {
        // Events pile up over the rows, so each row is judged by the difference. Exactly one more
        // event also rules out a handler that was subscribed twice.
        const size_t before = Events().size();
        AdMobEventArgs args;
        args.message = "Network error";
        (events.*c.event).Invoke(AdPlacement::GameInterstitial, args);
        const auto after = Events();
        if (!c.logged) {
            EXPECT_EQ(after.size(), before);
            continue;
        }
        // Stops the test here, because with no new event the last entry would belong to an earlier
        // row.
        ASSERT_EQ(after.size(), before + 1) << c.logged;
        EXPECT_EQ(after.back().name, c.logged);
        // Matches both AdmobFailLoad and AdmobFailShow, the events that have to pass on the
        // adapter's message.
        if (std::string(c.logged).starts_with("AdmobFail")) {
            EXPECT_EQ(after.back().params, (nlohmann::json{{"message", "Network error"}})) << c.logged;
        }
    }
    EXPECT_TRUE(log_.Contains("Network error", engine::LogType::Error)) << "failures go to the error log too";
    EXPECT_TRUE(log_.Contains("AdmobOpen:")) << "the opening names the ad unit";
}

// The opening and the end of one full-screen ad kind.
struct MuteCase {
    const char* kind;
    // The pair need not be an opening and a close: a failure to show also counts as an end.
    AdMobEvent AdMobEvents::*opening;
    AdMobEvent AdMobEvents::*end;
};

// Each row mutes and restores on the same hooks, so a row that left the sound off or the muted
// flag set would spoil the next.
TEST_F(AdHooksTest, AFullScreenAdMutesMusicAndEffectsAndItsEndBringsBackTheSavedVolumes) {
    // Two different volumes, so a restore that mixed up music and effects would show.
    engine().prefs().SetFloat(AudioManager::kBgmVolumeKey, 0.6f);
    engine().prefs().SetFloat(AudioManager::kSfxVolumeKey, 0.4f);
    AudioManager::Instance();
    StartAds();
    StartHooks();
    AdMobEvents& events = AdMobEvents::Current();
    const MuteCase cases[] = {
        {"interstitial", &AdMobEvents::onInterstitialOpening, &AdMobEvents::onInterstitialClosed},
        {"rewarded", &AdMobEvents::onRewardAdOpening, &AdMobEvents::onRewardAdClosed},
        {"app-open", &AdMobEvents::onAOAdDidPresentFullScreenContent, &AdMobEvents::onAOAdDidDismissFullScreenContent},
        // An ad that opened and then failed to show never closes: the sound must still return.
        {"failed to show", &AdMobEvents::onInterstitialOpening, &AdMobEvents::onInterstitialFailedToShow},
    };
    for (const MuteCase& c : cases) {
        (events.*c.opening).Invoke(AdPlacement::GameInterstitial, {});
        EXPECT_EQ(AudioManager::BgmVolume(), 0) << c.kind;
        EXPECT_EQ(AudioManager::SfxVolume(), 0) << c.kind;
        // The volume value and the mixer level are separate outputs, so both are checked. The
        // mixer works in decibels, hence the conversion and the small tolerance.
        EXPECT_NEAR(AudioManager::bgmMixerDb(), AudioManager::PercentToMixerVolume(0), 1e-3) << c.kind;
        EXPECT_TRUE(hooks_->muted()) << c.kind;
        (events.*c.end).Invoke(AdPlacement::GameInterstitial, {});
        EXPECT_FLOAT_EQ(AudioManager::BgmVolume(), 0.6f) << c.kind;
        EXPECT_FLOAT_EQ(AudioManager::SfxVolume(), 0.4f) << c.kind;
        EXPECT_NEAR(AudioManager::sfxMixerDb(), AudioManager::PercentToMixerVolume(0.4f), 1e-3) << c.kind;
        EXPECT_FALSE(hooks_->muted()) << c.kind;
    }
    EXPECT_EQ(engine().prefs().GetFloat(AudioManager::kBgmVolumeKey), 0.6f) << "muting never saves a 0";
}

// The hooks are destroyed in the middle of an ad, when the sound is off and no closing event will
// reach them any more.
TEST_F(AdHooksTest, HooksThatHaveGoneRestoreTheSoundAndReportNothingMore) {
    engine().prefs().SetFloat(AudioManager::kBgmVolumeKey, 0.5f);
    AudioManager::Instance();
    StartAds();
    StartHooks();
    AdMobEvents::Current().onRewardAdOpening.Invoke(AdPlacement::RewardMoreHint, {});
    // Makes sure the sound really was muted, or the restore below would pass without anything
    // having happened.
    ASSERT_EQ(AudioManager::BgmVolume(), 0);
    engine::GameObject::Destroy(&hooks_->gameObject());
    // The destruction gets one frame to take effect, and the sound has to be back by then.
    RunFrames(1);
    EXPECT_FLOAT_EQ(AudioManager::BgmVolume(), 0.5f);
    // Counted after the hooks have gone. The three calls that follow cover the error callback, a
    // manager event and an adapter event; a subscription left on any of them would call into a
    // destroyed object.
    const size_t before = Events().size();
    AdsManager::LogError("late", "5");
    AdsManager::OnInterAdClosedEvent().Invoke(AdPlacement::GameInterstitial, true);
    AdMobEvents::Current().onInterstitialLoaded.Invoke(AdPlacement::GameInterstitial, {});
    EXPECT_EQ(Events().size(), before);
}

struct PaidCase {
    AdMobEvent AdMobEvents::*event;
    AdPlacement::Type placement;
    int64_t micros;
    // Held as json so that a row can expect an integer or a double.
    nlohmann::json loggedValue;
    // The same amount in whole currency units, which is micros divided by 1,000,000: 1500000 gives
    // 1.5 and 250 gives 0.00025.
    double revenue;
};

TEST_F(AdHooksTest, APaidEventLogsItsValueInMicrosAndReportsTheRevenueInUnits) {
    StartAds();
    StartHooks();
    AdMobEvents& events = AdMobEvents::Current();
    // One row per ad kind, since each has a paid event of its own. The rows also cover a fraction
    // of a cent, zero, and an amount that no longer fits 32 bits.
    const PaidCase cases[] = {
        {&AdMobEvents::onBannerPaidEvent, AdPlacement::GameBanner, 1500000, 1500000, 1.5},
        {&AdMobEvents::onInterstitialPaidEvent, AdPlacement::GameInterstitial, 250, 250, 0.00025},
        {&AdMobEvents::onRewardAdPaidEvent, AdPlacement::RewardMoreHint, 0, 0, 0},
        // Beyond 32 bits the value goes as an exact double rather than wrapping.
        {&AdMobEvents::onAOAdPaidEvent, AdPlacement::Game_Resume_AppOpen, 3000000000, 3000000000.0, 3000},
    };
    for (const PaidCase& c : cases) {
        AdMobEventArgs args;
        args.value = AdMobEventArgs::Value{"EUR", c.micros, "ESTIMATED"};
        (events.*c.event).Invoke(c.placement, args);
        const auto logged = Events();
        ASSERT_FALSE(logged.empty());
        EXPECT_EQ(logged.back().name, "AdmobPaid_" + c.placement.ToString());
        // Compares the whole parameter object, so a parameter added to or dropped from the event
        // fails here.
        EXPECT_EQ(logged.back().params,
                  (nlohmann::json{{"currency_code", "EUR"}, {"precision", "ESTIMATED"}, {"value", c.loggedValue}}));
        // The revenue report is a second output beside the analytics event, and the same payment
        // appears there in units rather than micros.
        const auto revenue = Revenue();
        ASSERT_FALSE(revenue.empty());
        EXPECT_EQ(revenue.back()["name"], "admob_sdk");
        EXPECT_DOUBLE_EQ(revenue.back()["params"]["revenue"].get<double>(), c.revenue) << c.micros;
        EXPECT_EQ(revenue.back()["params"]["currency"], "EUR");
    }
    const size_t before = Revenue().size();
    // Default arguments hold no value. The handler has to notice that before reading currency and
    // amount, and leaves a warning instead of reporting a zero payment.
    events.onBannerPaidEvent.Invoke(AdPlacement::GameBanner, {});
    EXPECT_EQ(Revenue().size(), before) << "a paid event without a value reports nothing";
    EXPECT_TRUE(log_.Contains("carries no value", engine::LogType::Warning));
}

}  // namespace
}  // namespace qm::testing
