#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "ads/AdsManager.h"
#include "framework/Manager.h"
#include "tests/ads/AdSourceWait.h"
#include "tests/ads/AdStackFixture.h"

namespace qm::testing {
namespace {

using adserver::Mode;
using sdk::AdFormat;

// How the development server answers, and a part of the message the SDK then reports.
struct ModeCase {
    const char* name;
    Mode mode;
    const char* message;
};

const ModeCase kFailingModes[] = {
    {"NoFill", Mode::NoFill, "no ad to fill"},
    {"Status500", Mode::Status500, "HTTP 500"},
    {"Stall", Mode::Stall, "within 400 ms"},
    {"CutOff", Mode::CutOff, "cut off"},
    {"Garbage", Mode::Garbage, "ad answer is unusable"},
    {"Oversized", Mode::Oversized, "over 64 KiB"},
    {"NotAPicture", Mode::NotPicture, "not a PNG"},
};

// One ad kind as a game screen asks for it, and how its failed load ends.
struct KindCase {
    const char* name;
    AdFormat format;
    AdPlacement::Type placement;
    const char* failedAnswer;             // what the caller hears
    std::vector<std::string> failEvents;  // analytics events for the placement, in order
    const char* popup;                    // the error popup's text, or "" for none
};

const KindCase kKinds[] = {
    {"Interstitial", AdFormat::Interstitial, AdPlacement::GameInterstitial, "false", {"AdmobFailLoad_2"}, ""},
    {"Rewarded", AdFormat::Rewarded, AdPlacement::RewardMoreHint,
     "LoadFailed:Ad loads failed. Please check internet connection.", {"AdmobFailLoad_5", "AdsError_5"},
     "There was a problem displaying this ads. Ad loads failed. Please check internet connection.. Please try "
     "again later."},
    {"AppOpen", AdFormat::AppOpen, AdPlacement::Game_Resume_AppOpen, "false", {"AdsError_8"}, ""},
};

// A stall that outlasts the adapter's own time-out (12 s of game time) rather than the transfer's.
const KindCase kTimedOutKinds[] = {
    {"Interstitial", AdFormat::Interstitial, AdPlacement::GameInterstitial, "false", {"AdmobFailLoad_2"}, ""},
    {"Rewarded", AdFormat::Rewarded, AdPlacement::RewardMoreHint, "LoadFailed:Rewarded Ad self timeout.",
     {"AdsError_5"}, "There was a problem displaying this ads. Rewarded Ad self timeout.. Please try again later."},
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

std::string Text(const RewardResult& r) {
    return std::string(ToString(r.type)) + (r.message.empty() ? "" : ":" + r.message);
}

class StackFailureTest : public AdStackTest {
  protected:
    // Asks for the kind's ad as the game does (with the loading overlay); the answer goes to heard_.
    void Request(const KindCase& k) {
        auto onBool = [this](bool ok) { heard_.push_back(ok ? "true" : "false"); };
        auto onReward = [this](RewardResult r) { heard_.push_back(Text(r)); };
        AdsManager& ads = AdsManager::Instance();
        switch (k.format) {
            case AdFormat::Interstitial: ads.RequestInterstitialNoShow(k.placement, onBool, true); break;
            case AdFormat::Rewarded: AdsManager::Reward(k.placement, onReward); break;
            case AdFormat::AppOpen: ads.RequestAppOpenAd(k.placement, onBool, true); break;
            default: FAIL() << "not a kind of this table";
        }
    }

    // The request ends once in the kind's failure: its answer, its events (the load failure's
    // carrying messagePart), its popup or none, the overlay and the shield down, no ad up.
    void ExpectFailure(const KindCase& k, const std::string& messagePart) {
        Request(k);
        ASSERT_TRUE(RunUntilReal([&] { return !heard_.empty(); }, 30)) << "no answer";
        ASSERT_TRUE(RunUntilReal([&] { return EventsEndingIn(k.placement.ToString()).size() >= k.failEvents.size(); }))
            << ::testing::PrintToString(EventNames());
        RunFrames(30);
        EXPECT_EQ(heard_, std::vector<std::string>{k.failedAnswer});
        EXPECT_EQ(EventsEndingIn(k.placement.ToString()), k.failEvents);
        if (auto failed = FindEvent(k.failEvents.front()); failed && k.failEvents.front().rfind("AdmobFailLoad_", 0) == 0) {
            EXPECT_NE(failed->params.value("message", "").find(messagePart), std::string::npos) << failed->params;
        }
        if (*k.popup) {
            EXPECT_EQ(PopupText(), k.popup);
        } else {
            EXPECT_EQ(Manager::stackCount(), 0) << "no popup for this kind";
        }
        EXPECT_TRUE(RunUntilReal([&] { return OverlayAndShieldDown(); }, 3)) << ::testing::PrintToString(loadingToggles_);
        EXPECT_FALSE(loadingToggles_.empty());
        EXPECT_FALSE(AdOnScreen());
        EXPECT_EQ(world().time().timeScale(), 1);
    }

    // The game goes on: once the server fills again, so does the same request.
    void ExpectFillsAgain(const KindCase& k) {
        server_->SetMode(k.format, Mode::Fill);
        heard_.clear();
        Request(k);
        if (k.format == AdFormat::Rewarded) {
            ASSERT_TRUE(RunUntilReal([&] { return AdOnScreen(); }, 20)) << ::testing::PrintToString(heard_);
            TapClose();
            ASSERT_TRUE(RunUntilReal([&] { return !heard_.empty(); }, 5));
            EXPECT_EQ(heard_, std::vector<std::string>{"Canceled"});
        } else {
            ASSERT_TRUE(RunUntilReal([&] { return !heard_.empty(); }, 20));
            EXPECT_EQ(heard_, std::vector<std::string>{"true"});
        }
        EXPECT_TRUE(RunUntilReal([&] { return OverlayAndShieldDown(); }, 3));
    }

    std::vector<std::string> heard_;
};

class AdStackModeTest : public StackFailureTest,
                        public ::testing::WithParamInterface<std::tuple<ModeCase, KindCase>> {};

TEST_P(AdStackModeTest, AFailedLoadEndsInTheCallersAnswerItsEventsAndThePopupAndTheGameGoesOn) {
    const auto& [m, k] = GetParam();
    StartStack(ShortHttpAdLimits());
    server_->SetMode(k.format, m.mode);
    ExpectFailure(k, m.message);
    ExpectFillsAgain(k);
}

INSTANTIATE_TEST_SUITE_P(Modes, AdStackModeTest,
                         ::testing::Combine(::testing::ValuesIn(kFailingModes), ::testing::ValuesIn(kKinds)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

class AdStackTimeoutTest : public StackFailureTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(AdStackTimeoutTest, TheAdaptersTimeOutAnswersAndTheLateAdWaitsForTheNextRequest) {
    const KindCase& k = GetParam();
    sdk::HttpAdLimits limits = ShortHttpAdLimits();
    limits.answer = std::chrono::seconds(60);  // the server's stall outlasts the adapter's time-out
    StartStack(limits);
    server_->SetMode(k.format, Mode::Stall);
    ExpectFailure(k, "Self Timeout");
    // Releasing the stall fills the abandoned load: its caller hears nothing more.
    ExpectFillsAgain(k);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdStackTimeoutTest, ::testing::ValuesIn(kTimedOutKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::testing
