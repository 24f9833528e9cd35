/*
 * Tests the shared popup in its OK and YES_NO layouts, and the two popups that reuse it with
 * scenes of their own. Each test opens a popup over "Base" with a PopupData record whose callbacks
 * count their calls, answers it by tap, key or direct call, and waits for the stack to shrink to
 * 1. The counters are read after that wait because an answer only runs its callback once the popup
 * has gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "menus/LockedStoryPopupController.h"
#include "menus/PopupController.h"
#include "menus/PopupData.h"
#include "menus/ReceiveItemPopupController.h"
#include "tests/menus/PopupFixture.h"

namespace qm::testing {
namespace {

using Strings = std::vector<std::string>;

// The search includes inactive children, so the label of a hidden button can be read as well; a
// button without a text gives an empty string.
std::string Label(const engine::Button* button) {
    auto* text = button->gameObject().GetComponentInChildren<engine::Text>(true);
    return text ? text->text() : "";
}

// Null and a button under an inactive parent both count as not shown.
bool Shown(const engine::Button* button) {
    return button && button->gameObject().activeInHierarchy();
}

TEST_F(PopupTest, AnOkPopupShowsNoticeAndRunsOkOnlyOnceItHasGone) {
    int ok = 0, cancel = 0;
    // This form of the record has no title, and the popup then shows "NOTICE".
    auto* popup = Open<PopupController>(
        "Popup", PopupData(
                     PopupType::OK, "Saved.", [&] { ++ok; }, [&] { ++cancel; }));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title()->text(), "NOTICE");
    EXPECT_EQ(popup->text()->text(), "Saved.");
    EXPECT_TRUE(Shown(popup->okButton()));
    EXPECT_TRUE(Shown(popup->closeButton()));
    EXPECT_FALSE(Shown(popup->yesButton()));
    EXPECT_FALSE(Shown(popup->noButton()));
    EXPECT_EQ(Label(popup->okButton()), "OK");

    TapOn(popup->okButton());
    EXPECT_EQ(ok, 0) << "the callback waits for the hide animation";
    EXPECT_EQ(Manager::stackCount(), 2);
    ASSERT_TRUE(RunUntilStack(1));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 0);
    // The base screen regains the focus exactly once, with nothing else noted.
    EXPECT_EQ(journal_, (Strings{"Base.OnReFocus"}));
}

// Which way each answer closes, for both layouts.
TEST_F(PopupTest, EachAnswerRunsItsCallback) {
    struct Case {
        const char* name;
        PopupType type;
        // Accessor of the button to tap; null means a tap on the background beside the card.
        engine::Button* (PopupController::*button)() const;
        int ok, cancel;
    };
    // On an OK popup the close button and the background count as agreement and run ok, not
    // cancel. Only an explicit No runs cancel here.
    const Case cases[] = {
        {"Yes", PopupType::YES_NO, &PopupController::yesButton, 1, 0},
        {"No", PopupType::YES_NO, &PopupController::noButton, 0, 1},
        {"Close", PopupType::OK, &PopupController::closeButton, 1, 0},
        {"Beside an OK popup", PopupType::OK, nullptr, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ok = 0, cancel = 0;
        auto* popup = Open<PopupController>(
            "Popup", PopupData(
                         c.type, "Title", "Body", [&] { ++ok; }, [&] { ++cancel; }));
        ASSERT_NE(popup, nullptr);
        if (c.button)
            TapOn((popup->*c.button)());
        else
            TapBeside();
        ASSERT_TRUE(RunUntilStack(1));
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(cancel, c.cancel);
    }
}

TEST_F(PopupTest, AYesNoPopupIgnoresTheBackgroundAndTheBackKey) {
    int ok = 0, cancel = 0;
    auto* popup = Open<PopupController>(
        "Popup", PopupData(
                     PopupType::YES_NO, "Clear all?", [&] { ++ok; }, [&] { ++cancel; }));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Shown(popup->okButton()));
    EXPECT_FALSE(Shown(popup->closeButton()));
    EXPECT_TRUE(Shown(popup->yesButton()));
    EXPECT_TRUE(Shown(popup->noButton()));
    TapBeside();
    Key("escape");
    // Enough frames for a wrongly accepted tap or key to show its effect before the stack is
    // checked.
    RunFrames(30);
    EXPECT_EQ(Manager::stackCount(), 2);
    EXPECT_EQ(Manager::TopController(), popup);
    EXPECT_EQ(ok + cancel, 0);
}

TEST_F(PopupTest, TheBackKeyNeverClosesAnOkPopup) {
    auto* popup = Open<PopupController>("Popup", PopupData(PopupType::OK, "Hi"));
    Key("escape");
    RunFrames(30);
    EXPECT_EQ(Manager::TopController(), popup);
}

TEST_F(PopupTest, CustomLabelsReplaceTheSceneOnesOnlyWhenGiven) {
    PopupData data(PopupType::YES_NO, "Save?");
    data.SetOkText("Save");
    // An empty label counts as not given, so the No button keeps the text from the scene.
    data.SetCancelText("");
    auto* popup = Open<PopupController>("Popup", data);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Label(popup->yesButton()), "Save");
    // The ok text goes to both the Yes and the OK button, although only Yes is visible in this
    // layout.
    EXPECT_EQ(Label(popup->okButton()), "Save");
    EXPECT_EQ(Label(popup->noButton()), "No");
}

TEST_F(PopupTest, WithoutARecordThePopupKeepsItsLayoutAndStillCloses) {
    // An empty std::any means no record was passed: the scene's own layout stays, and OK must
    // still close the popup without a callback to run.
    auto* popup = Open<PopupController>("Popup", std::any{});
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(popup->okButton()));
    TapOn(popup->okButton());
    EXPECT_TRUE(RunUntilStack(1));
}

TEST_F(PopupTest, DataOfAnotherKindIsLoggedAndIgnored) {
    auto* popup = Open<PopupController>("Popup", std::string("not a record"));
    ASSERT_NE(popup, nullptr);
    // A value of another type leaves the record unset, and the popup still opens.
    EXPECT_FALSE(popup->popupData().has_value());
    EXPECT_TRUE(log_.Contains("not a PopupData", engine::LogType::Error));
}

TEST_F(PopupTest, ClosedBySomeoneElseItRunsCancel) {
    int ok = 0, cancel = 0;
    Open<PopupController>("Popup", PopupData(
                                       PopupType::OK, "x", [&] { ++ok; }, [&] { ++cancel; }));
    // Closes the popup through the manager without any button, so no answer was chosen and cancel
    // has to run in its place.
    Manager::Close();
    ASSERT_TRUE(RunUntilStack(1));
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(cancel, 1);
}

TEST_F(PopupTest, ADoubleTapAnswersOnce) {
    int ok = 0;
    auto* popup = Open<PopupController>("Popup", PopupData(PopupType::OK, "x", [&] { ++ok; }));
    // Calls the handler directly, twice within one frame, so the second answer comes before the
    // popup has begun to go away.
    popup->OnOkButton();
    popup->OnOkButton();
    ASSERT_TRUE(RunUntilStack(1));
    // Leaves time for a late second callback, which would raise the count to 2.
    RunFrames(10);
    EXPECT_EQ(ok, 1);
}

TEST_F(PopupTest, ACallbackThatOpensAPopupStacksItOverTheScreenBelow) {
    PopupData second(PopupType::OK, "Second");
    // The first popup has left the stack when its callback runs, so the second opens directly over
    // the base. The record is captured by value and so does not depend on the local variable.
    auto* popup = Open<PopupController>(
        "Popup", PopupData(PopupType::OK, "First", [second] { Manager::Add("Popup", second); }));
    TapOn(popup->okButton());
    ASSERT_TRUE(RunUntil([&] {
        auto* top = dynamic_cast<PopupController*>(Manager::TopController());
        // The stack already holds 2 while the first popup is up, so the count alone would end the
        // wait too early; the top must also be a different popup.
        return Settled() && top && top != popup && Manager::stackCount() == 2;
    }));
    auto* top = dynamic_cast<PopupController*>(Manager::TopController());
    EXPECT_EQ(top->text()->text(), "Second");
}

TEST_F(PopupTest, TheLockedStoryPopupIsTheSharedPopupInItsOwnDress) {
    int ok = 0;
    auto* popup = Open<LockedStoryPopupController>(
        "LockedStoryPopup",
        PopupData(PopupType::OK, "Complete all stories to unlock", [&] { ++ok; }));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->SceneName(), "LockedStoryPopup");
    EXPECT_EQ(popup->title()->text(), "NOTICE");
    EXPECT_EQ(popup->text()->text(), "Complete all stories to unlock");
    TapOn(popup->okButton());
    ASSERT_TRUE(RunUntilStack(1));
    EXPECT_EQ(ok, 1);
}

TEST_F(PopupTest, TheRewardNoticeShowsTheAmountAndClaimsOnOk) {
    int claimed = 0;
    // The amount travels as the body text, the title is given explicitly, and the cancel callback
    // is null because claiming is the only answer.
    auto* popup = Open<ReceiveItemPopupController>(
        "ReceiveItemPopup",
        PopupData(
            PopupType::OK, "Congratulation", "x15", [&] { ++claimed; }, nullptr));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title()->text(), "Congratulation");
    EXPECT_EQ(popup->text()->text(), "x15");
    Key("escape");
    RunFrames(20);
    EXPECT_EQ(Manager::TopController(), popup) << "the back key does not throw the reward away";
    TapOn(popup->okButton());
    // The claim also waits until the popup has gone, so the reward is not counted at the moment of
    // the tap.
    EXPECT_EQ(claimed, 0);
    ASSERT_TRUE(RunUntilStack(1));
    EXPECT_EQ(claimed, 1);
}

}  // namespace
}  // namespace qm::testing
