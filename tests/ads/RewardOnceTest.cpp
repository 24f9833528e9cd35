/*
 * Checks that one rewarded ad gives one result, however the SDK's earn, close and failure events
 * are ordered or repeated. The first half drives a RewardAdObject directly from a table of event
 * strings; the second goes through AdsManager and a fake network, where both the caller's callback
 * and the closed event are recorded. Results are compared as whole lists, so a missing answer and
 * a doubled one both fail. Time matters: after a close without an earn, the result waits for a
 * grace period.
 */
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tests/ads/AdsFixture.h"

namespace qm::testing {
namespace {

// Joins type and message for easy comparison: a failure with the message "no fill" gives
// "LoadFailed:no fill", an empty message gives the type alone.
std::string Text(const RewardResult& r) {
    return std::string(ToString(r.type)) + (r.message.empty() ? "" : ":" + r.message);
}

// SDK events as they may arrive: E earn, C close, F failed to show, w a short pause (inside
// the grace for a late earn), W a long one (past it), X the ad object is let go.
struct EventCase {
    const char* name;
    // Read word by word, so the letters must be separated by blanks.
    const char* events;
    const char* result;
};

// "C w E" and "C W E C" differ up to the earn only in the length of the pause: the first earn
// still counts, the second comes after Canceled was given and changes nothing.
const EventCase kEventCases[] = {
    {"EarnThenClose", "E C", "Finished"},
    {"CloseThenEarn", "C E", "Finished"},
    {"CloseThenLateEarn", "C w E", "Finished"},
    {"EverythingTwice", "E E C C", "Finished"},
    {"ClosesTwiceThenEarnsTwice", "C C E E", "Finished"},
    {"CloseWithoutEarn", "C W", "Canceled"},
    {"EarnAfterTheResult", "C W E C", "Canceled"},
    {"FailedToShow", "F", "LoadFailed:no fill"},
    {"EventsAfterAFailure", "F E C", "LoadFailed:no fill"},
    {"RepeatedAfterFinished", "E C W E C", "Finished"},
    {"ObjectGoneWhileClosing", "C X W", "Canceled"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EventCase; failures then show the event string instead of raw bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name << " (" << c.events << ")"; }

class RewardEventTest : public AdsTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(RewardEventTest, TheResultComesExactlyOnce) {
    std::vector<std::string> results;
    // `results` is declared before the ad, so it outlives the callback that writes to it.
    auto ad = std::make_shared<RewardAdObject>(AdPlacement::RewardMoreHint,
                                               [&](RewardResult r) { results.push_back(Text(r)); });
    ad->SetState(AdObjectState::Ready);
    ASSERT_TRUE(ad->CanShow());
    ad->OnAdShowing();
    std::istringstream events(GetParam().events);
    for (std::string e; events >> e;) {
        if (e == "E") ad->OnUserEarnedReward();
        if (e == "C") ad->OnAdClosed();
        if (e == "F") ad->OnAdFailedToShow("no fill");
        if (e == "w") RunSeconds(RewardAdObject::kLateEarnGraceSeconds / 4);
        if (e == "W") RunSeconds(RewardAdObject::kLateEarnGraceSeconds * 1.5);
        // Drops the test's own reference. The pointer is null from here on, so in a table row only
        // pauses may follow X.
        if (e == "X") ad.reset();
    }
    // Runs well past the grace so that a pending cancel, or a wrong second result, has come out
    // before the comparison.
    RunSeconds(RewardAdObject::kLateEarnGraceSeconds * 2);
    EXPECT_EQ(results, std::vector<std::string>{GetParam().result});
}

// The names become part of the test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Orders, RewardEventTest, ::testing::ValuesIn(kEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Through the manager: the caller hears once, the closed event fires once, and a caller whose
// screen went meanwhile is skipped while the event still carries the reward.
class RewardThroughManagerTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        AddNetwork(AD_NETWORK::GoogleAdmob);
        Start();
        net(AD_NETWORK::GoogleAdmob).rewardThroughAdObject = true;
        link_ = AdsManager::OnRewardAdClosedEvent().Connect(
            [this](AdPlacement::Type placement, RewardResult r) { events_.push_back(placement.ToString() + " " + Text(r)); });
    }
    // Valid once a Reward call has reached the network and made an ad object; before that there is
    // nothing to point to.
    RewardAdObject& ad() { return *net(AD_NETWORK::GoogleAdmob).lastRewardAd; }

    std::vector<std::string> events_;
    // Declared after events_, so it is destroyed first, while the list its handler writes to still
    // exists.
    engine::ScopedConnection link_;
};

TEST_F(RewardThroughManagerTest, LateAndRepeatedEventsGrantOnce) {
    std::vector<std::string> heard;
    AdsManager::Reward(AdPlacement::RewardMoreHint, [&](RewardResult r) { heard.push_back(Text(r)); });
    ASSERT_TRUE(AdsManager::ShowingRewardAd());
    ad().OnAdClosed();
    // Short enough to stay inside the grace, so the earn that follows turns the closed ad into
    // Finished rather than Canceled.
    RunSeconds(0.2);
    ad().OnUserEarnedReward();
    ad().OnAdClosed();
    ad().OnUserEarnedReward();
    RunSeconds(2);
    EXPECT_EQ(heard, std::vector<std::string>{"Finished"});
    EXPECT_EQ(events_, std::vector<std::string>{"5 Finished"});
    EXPECT_FALSE(AdsManager::ShowingRewardAd());
    EXPECT_EQ(loadingToggles_, (std::vector<bool>{true, false}));
}

TEST_F(RewardThroughManagerTest, AScreenThatWentIsSkippedButTheRewardStillArrives) {
    auto* screen = engine::GameObject::Create("HintScreen");
    bool screenHeard = false;
    // The last argument ties the callback to the screen; it is what lets the manager skip the
    // callback once the screen is gone.
    AdsManager::Reward(AdPlacement::RewardMoreHint, [&](RewardResult) { screenHeard = true; }, screen);
    ad().OnUserEarnedReward();
    engine::GameObject::Destroy(screen);
    RunFrames(1);
    ad().OnAdClosed();
    RunSeconds(1);
    EXPECT_FALSE(screenHeard);
    EXPECT_EQ(events_, std::vector<std::string>{"5 Finished"});
    EXPECT_TRUE(log_.Contains("has gone; its callback is skipped"));
}

TEST_F(RewardThroughManagerTest, ABoolCallerHearsTrueOnlyForAnEarnedReward) {
    std::vector<bool> heard;
    AdsManager::Reward([&](bool earned) { heard.push_back(earned); }, AdPlacement::ADMOB_GameRevive_MiniDOD_Rewarded);
    ad().OnAdClosed();
    // Lets the grace run out, so the first request is answered with Canceled, false for this
    // caller, before the second one starts.
    RunSeconds(2);
    AdsManager::Reward([&](bool earned) { heard.push_back(earned); }, AdPlacement::ADMOB_GameRevive_MiniDOD_Rewarded);
    ad().OnUserEarnedReward();
    ad().OnAdClosed();
    RunSeconds(1);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(events_, (std::vector<std::string>{"9 Canceled", "9 Finished"}));
}

TEST_F(RewardThroughManagerTest, AnAdapterAnsweringTwiceIsHeardOnce) {
    // The fake now answers the request itself, without an ad object, so it is the manager that has
    // to drop the second answer.
    net(AD_NETWORK::GoogleAdmob).rewardThroughAdObject = false;
    net(AD_NETWORK::GoogleAdmob).answersTwice = true;
    std::vector<std::string> heard;
    AdsManager::Reward(AdPlacement::RewardMoreHint, [&](RewardResult r) { heard.push_back(Text(r)); });
    RunSeconds(1);
    EXPECT_EQ(heard, std::vector<std::string>{"Finished"});
    EXPECT_TRUE(log_.Contains("answered the same request again", engine::LogType::Warning));
    EXPECT_EQ(events_, std::vector<std::string>{"5 Finished"});
}

}  // namespace
}  // namespace qm::testing
