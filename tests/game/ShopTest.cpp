/*
 * Tests what the shop offers and grants: one free hint per local calendar day, and otherwise a
 * hint in return for a rewarded ad. The fixture feeds now_ to the user clock, so a test moves
 * between days by assigning now_ before it opens the shop. Taps go to the buttons on screen, and
 * their effects are read back from the hint count, the stored user data, the recorded events and
 * the journal of ad requests.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/ShowAdOnAppResume.h"
#include "data/LocalDateTime.h"
#include "data/User.h"
#include "game/FreeHintButton.h"
#include "game/ShopController.h"
#include "menus/PopupController.h"
#include "tests/game/ScreenFixture.h"

namespace qm::testing {
namespace {

using Time = LocalDateTime::TimePoint;

// The result of From is dereferenced directly, so the day and time must exist in December 2026;
// At(25, 0) is the midnight that begins the 25th.
Time At(int day, int hour, int minute = 0) { return *LocalDateTime::From(2026, 12, static_cast<unsigned>(day), hour, minute); }

class ShopTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        now_ = At(24, 10);
        // The lambda reads now_ at each call, so a later assignment to now_ moves the clock
        // without setting it again.
        User::SetClock([this] { return now_; });
    }
    ShopController* OpenShop() {
        ShopController* shop = Open<ShopController>(ShopController::SHOP_SCENE_NAME);
        EXPECT_NE(shop, nullptr);
        return shop;
    }
    // Which of the two buttons the shop offers: "FreeHint" or "AdRewardHint".
    std::string Offered() {
        const bool free = FindButton(FreeHintButton::kFreeButtonName) != nullptr;
        const bool reward = FindButton(FreeHintButton::kRewardButtonName) != nullptr;
        // FindButton sees active buttons only, so exactly one of the two must be found. Otherwise
        // the text returned matches neither name and the caller's comparison fails.
        if (free == reward) return "both or neither";
        return free ? FreeHintButton::kFreeButtonName : FreeHintButton::kRewardButtonName;
    }
    void TapOffered() { TapOn(FindButton(Offered())); }
    // The hint popup over the shop, if it opened.
    PopupController* HintPopup() {
        // The result of the wait is ignored on purpose: if no popup comes within 120 frames the
        // cast below gives null, and the caller decides what that means.
        RunUntil([&] { return Settled() && dynamic_cast<PopupController*>(Manager::TopController()); }, 120);
        return dynamic_cast<PopupController*>(Manager::TopController());
    }
    int Hints() { return User::GetItemOwnedAmount(1); }

    Time now_;
};

// One free hint per calendar day, from local midnight; the other days' hints come from ads.
TEST_F(ShopTest, TheFreeHintComesBackAtMidnight) {
    struct Visit {
        Time at;
        const char* offered;
    };
    struct Case {
        const char* name;
        // Empty when the hint was never taken; the visits then start with the hint still
        // available.
        std::optional<Time> takenAt;
        std::vector<Visit> visits;  // later openings of the shop, in order
    };
    const char* free = FreeHintButton::kFreeButtonName;
    const char* ad = FreeHintButton::kRewardButtonName;
    // Taken on the 24th at 23:00, the hint is back at 00:00 on the 25th, while 23:59 still offers
    // the ad. The ClockBack cases set the clock to before the moment of taking: the day they land
    // on offers the ad, and the next midnight frees the hint. Even a hint taken in December 2027
    // is free again on 25 December 2026, so a time stored far ahead does not lock it for a year.
    const Case cases[] = {
        {"NeverTaken", std::nullopt, {{At(24, 10), free}}},
        {"TakenAt2300", At(24, 23), {{At(24, 23, 59), ad}, {At(25, 0), free}}},
        {"ClockBackToThatMidnight", At(25, 10), {{At(25, 0), ad}, {At(26, 0), free}}},
        {"ClockBackADay", At(25, 10), {{At(24, 12), ad}, {At(25, 0), free}}},
        {"ClockBackAYear", *LocalDateTime::From(2027, 12, 24, 10), {{At(24, 12), ad}, {At(25, 0), free}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReloadBase();
        // User data outlives ReloadBase, so the previous case's time has to be cleared or the free
        // hint would not be on offer here.
        User::data().timeGiveNextFreeHint.reset();
        if (c.takenAt) {
            now_ = *c.takenAt;
            OpenShop();
            ASSERT_EQ(Offered(), free);
            TapOffered();
            ASSERT_NE(HintPopup(), nullptr);
            // Two screens are stacked here: this closes the popup, and the second call below
            // closes the shop.
            CloseTop();
            EXPECT_EQ(Offered(), ad) << "taken for today";
            CloseTop();
        }
        for (const Visit& visit : c.visits) {
            now_ = visit.at;
            OpenShop();
            EXPECT_EQ(Offered(), visit.offered) << LocalDateTime::Format(visit.at);
            CloseTop();
        }
    }
}

TEST_F(ShopTest, TheFreeHintIsGivenSavedAndSaidOnceAndTheNextTapAsksForAnAd) {
    const int before = Hints();
    OpenShop();
    TapOffered();
    PopupController* popup = HintPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->popupData()->text(), "You got 1 free hint");
    EXPECT_EQ(Hints(), before + 1);
    // The saved items are keyed by id, and "1" is the id that Hints() reads.
    EXPECT_NE(StoredPref(User::PREF_USER_DATA).find("\"1\":" + std::to_string(before + 1)), std::string::npos);
    // The clock stands at 10:00 on the 24th, so the next free hint is due at the following
    // midnight.
    EXPECT_NE(StoredPref(User::PREF_USER_DATA).find("\"timeGiveNextFreeHint\":\"12/25/2026 00:00:00\""),
              std::string::npos);
    const auto events = Records("event", "Shop_Btn_FreeHint_Click");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].value("params", nlohmann::json::object()).empty());
    CloseTop();
    TapOffered();
    EXPECT_TRUE(RunUntilNoted("GoogleAdmob.Reward(5)"));
    // Still one event: the second tap went to the ad button and must not count as a free hint
    // click.
    EXPECT_EQ(Records("event", "Shop_Btn_FreeHint_Click").size(), 1u);
}

TEST_F(ShopTest, TodaysFreeHintTakenThroughAnotherControlIsNotGivenAgain) {
    ShopController* shop = OpenShop();
    // A second control over the same user data, made while today's hint is still free, so both
    // controls start out offering it.
    FreeHintButton* other = FreeHintButton::Create(shop->gameObject(), {0, 0}, {300, 120}, {});
    RunFrames(2);
    ASSERT_TRUE(other->isFreeHintAvailable);
    const int before = Hints();
    other->OnGetFreeHint();
    ASSERT_NE(HintPopup(), nullptr);
    CloseTop();
    FreeHintButton& own = *shop->freeHint();
    ASSERT_TRUE(own.freeHintButton->gameObject().activeSelf()) << "the shop's control shows what it saw at its start";
    // This button is out of date by now. The tap must check the user data again, give nothing, and
    // only switch the control over to the ad button without requesting an ad.
    TapOn(own.freeHintButton.get());
    RunFrames(30);
    EXPECT_EQ(Hints(), before + 1);
    EXPECT_EQ(Manager::TopController(), shop) << "no second popup";
    EXPECT_TRUE(own.rewardGetHintButton->gameObject().activeSelf());
    EXPECT_FALSE(own.freeHintButton->gameObject().activeSelf());
    EXPECT_FALSE(Noted("GoogleAdmob.Reward(5)"));
}

// A hint for an ad only when the ad was watched to the end.
TEST_F(ShopTest, TheRewardedHintIsGrantedOnlyForAnEarnedReward) {
    struct Case {
        const char* name;
        Fill fill;
        bool granted;
    };
    const Case cases[] = {{"Watched", Fill::Fills, true},
                          {"Closed early", Fill::Cancels, false},
                          {"No ad", Fill::NoFill, false}};
    User::SetNextFreeHintTime();  // today's free hint is taken
    int asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReloadBase();
        ads().fill = c.fill;
        ads().answerAfterFrames = 90;  // longer than the shop takes to close
        ShopController* shop = OpenShop();
        ASSERT_EQ(Offered(), FreeHintButton::kRewardButtonName);
        const int before = Hints();
        TapOffered();
        RunFrames(1);
        TapOffered();  // a second tap while the ad is under way asks for nothing more
        shop->OnKeyBack();  // nor does the back key take the shop away from its reward
        RunFrames(1);
        EXPECT_EQ(Manager::TopController(), shop);
        // The journal and the events are not cleared between cases, so the expected totals grow:
        // 1, 2, then 3.
        ++asked;
        // Long enough for the answer after 90 frames and for the popup that follows an earned
        // reward.
        RunFrames(240);
        EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "GoogleAdmob.Reward(5)"), asked);
        EXPECT_EQ(Records("event", "Shop_Btn_AdRewardHint_Click").size(), static_cast<size_t>(asked));
        EXPECT_EQ(Hints(), before + (c.granted ? 1 : 0));
        auto* popup = dynamic_cast<PopupController*>(Manager::TopController());
        EXPECT_EQ(popup != nullptr, c.granted);
    }
}

TEST_F(ShopTest, NoResumeAdWhileTheShopExistsAndClosingLogsTheWayBack) {
    // The flag must be true beforehand, or finding it false with the shop open would prove
    // nothing.
    ASSERT_TRUE(ShowAdOnAppResume::overrideShowAdOnResume());
    OpenShop();
    EXPECT_FALSE(ShowAdOnAppResume::overrideShowAdOnResume());
    TapOn(FindButton("Close"));
    ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() == 1; }));
    EXPECT_TRUE(ShowAdOnAppResume::overrideShowAdOnResume());
    EXPECT_EQ(Records("event", "Shop_Btn_Back_Click").size(), 1u);
}

}  // namespace
}  // namespace qm::testing
