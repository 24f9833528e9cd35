#include <gtest/gtest.h>

#include "analytics/DebugManager.h"
#include "engine/ui/Text.h"
#include "framework/Manager.h"
#include "menus/PopupController.h"
#include "story/StageSelectController.h"
#include "story/StageSelectItem.h"
#include "story/StorySelectController.h"
#include "story/StorySelectItem.h"
#include "tests/story/StoryFixture.h"

namespace qm::testing {
namespace {

using Json = nlohmann::json;

// Story 2 is open and its first stage won: its second stage is open, its third locked.
const char* kStoryTwoStarted = R"({"version": "23", "hintAcquired": 1, "itemsOwned": {}, "stagesPlayed": 1,
  "timeGiveNextFreeHint": null, "storySaves": {
  "1": {"storyID": 1, "isUnlocked": true, "stageSaves": {}},
  "2": {"storyID": 2, "isUnlocked": true, "stageSaves": {
    "1": {"orderInStory": 1, "stageID": 5, "starAcquired": 0, "isCompleted": true, "isUnlocked": true,
          "timePlayed": 0, "foundHiddenObjects": []}}}}})";

// Finds cards and buttons by object name, so that the tests do not depend on their place in the
// hierarchy.
class StoryTapTest : public StoryTest {
protected:
    // Gives null when no card has the name. Callers dereference the result at once, so they have
    // to name a stage the story really has.
    StageSelectItem* StageCard(StageSelectController& stages, const std::string& name) {
        for (const auto& item : stages.stageItems())
            if (item && item->gameObject().name() == name) return item.get();
        return nullptr;
    }
    // The true argument takes in inactive objects too; the check that "DebugOpenAd" is hidden
    // outside debug mode needs to find it first. Null when nothing matches.
    static engine::Button* FindButton(Controller& screen, const std::string& name) {
        for (auto* button : screen.gameObject().GetComponentsInChildren<engine::Button>(true))
            if (button->gameObject().name() == name) return button;
        return nullptr;
    }
    // Waits until the screens have settled as well, so a popup is not tapped or read while it is
    // still coming in. Gives false when RunUntil reaches its default limit of 600 frames.
    bool RunUntilTop(const std::string& scene) {
        return RunUntil([&] { return Settled() && TopScene() == scene; });
    }
};

// A fresh player has only story 1 open, so the card at index 1, story 2, is locked.
TEST_F(StoryTapTest, ALockedStoryOpensTheLockedStoryPopupAndNothingElse) {
    auto* stories = Open<StorySelectController>("StorySelect");
    ASSERT_NE(stories, nullptr);
    TapOn(stories->storyItems[1]->parts().button.get());
    ASSERT_TRUE(RunUntilTop("LockedStoryPopup"));
    // The popup is already up; the extra second would let a stage list show itself if the tap had
    // started loading one too.
    RunSeconds(1);
    // The story list and the popup over it make two.
    EXPECT_EQ(Manager::stackCount(), 2);
    EXPECT_EQ(Manager::MainController(), stories);
    auto* popup = dynamic_cast<PopupController*>(Manager::TopController());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text()->text(), "Complete the previous story to unlock this one.");
    EXPECT_TRUE(Events("StorySelect_Story2_Click").empty());
    // Outside debug mode the debug button is not there.
    EXPECT_FALSE(FindButton(*stories, "DebugOpenAd")->gameObject().activeInHierarchy());

    // Its OK closes it and the list is as it was.
    TapOn(popup->okButton());
    // Closing takes frames, so the test waits for the stack to drop from 2 back to 1 before it
    // compares the main controller.
    ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() == 1; }));
    EXPECT_EQ(Manager::MainController(), stories);
}

TEST_F(StoryTapTest, DebugModeOpensALockedStoryAndOffersTheResumeAdRequest) {
    // Both switches are set before the list opens, since the debug button and the card's behaviour
    // are tried right after loading.
    DebugManager::SetDevelopmentBuildForTests(true);
    DebugManager::SetDebugModeActive(true);
    auto* stories = Open<StorySelectController>("StorySelect");
    ASSERT_NE(stories, nullptr);
    TapOn(FindButton(*stories, "DebugOpenAd"));
    EXPECT_TRUE(RunUntil([&] { return log_.Contains("Story select request open ad false"); }, 600));
    // Story 2 is locked here as well, but in debug mode the tap skips the popup, opens the stage
    // list and logs the click like that of an open story.
    TapOn(stories->storyItems[1]->parts().button.get());
    auto* stages = dynamic_cast<StageSelectController*>(WaitForMain("StageSelect"));
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->storyData().id, 2);
    EXPECT_EQ(Events("StorySelect_Story2_Click").size(), 1u);
}

TEST_F(StoryTapTest, AnOpenStoryListsItsStagesAndLogsTheTap) {
    auto* stories = Open<StorySelectController>("StorySelect");
    ASSERT_NE(stories, nullptr);
    // A second tap while the list fades out is not a second choice.
    TapOn(stories->storyItems[0]->parts().button.get());
    // Three frames are enough for the first tap to take hold but leave the list still on its way
    // out.
    RunFrames(3);
    TapOn(stories->storyItems[0]->parts().button.get());
    auto* stages = dynamic_cast<StageSelectController*>(WaitForMain("StageSelect"));
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->storyData().id, 1);
    // Two taps and one event show that the second was ignored. ASSERT is used because the next
    // line reads element 0.
    ASSERT_EQ(Events("StorySelect_Story1_Click").size(), 1u);
    EXPECT_TRUE(Events("StorySelect_Story1_Click")[0]["params"].empty());
}

TEST_F(StoryTapTest, AnOpenStageStartsTheGameScreenWithItsStage) {
    StoreProgress(kStoryTwoStarted);
    auto* stages = Open<StageSelectController>("StageSelect", StoryData{2, "STORY_NAME_2", "STORY_DESC_2"});
    ASSERT_NE(stages, nullptr);
    // The record has no save for stage 2. It is open because stage 1 before it is won.
    TapOn(StageCard(*stages, "Stage2")->parts().button.get());
    ASSERT_NE(WaitForMain("GameFind"), nullptr);
    ASSERT_TRUE(gameFindData_.has_value());
    EXPECT_EQ(gameFindData_->storyID, 2);
    EXPECT_EQ(gameFindData_->orderInStory, 2);
    EXPECT_EQ(gameFindData_->stageData.picture_name, "beach");
    const auto events = Events("StageSelect_Stage_Click");
    ASSERT_EQ(events.size(), 1u);
    // The text joins story 2 and stage 2 with an underscore. The parentheses keep the comma inside
    // the braces from splitting the macro's arguments.
    EXPECT_EQ(events[0]["params"], (Json{{"stage_number", "2_2"}}));
}

TEST_F(StoryTapTest, ALockedStageOpensTheMessagePopupAndNothingElse) {
    StoreProgress(kStoryTwoStarted);
    auto* stages = Open<StageSelectController>("StageSelect", StoryData{2, "STORY_NAME_2", "STORY_DESC_2"});
    ASSERT_NE(stages, nullptr);
    // Stage 2, the one before it, is open but not won, so stage 3 stays locked.
    TapOn(StageCard(*stages, "Stage3")->parts().button.get());
    ASSERT_TRUE(RunUntilTop("Popup"));
    // Gives a wrongly started game screen time to load before its absence is checked.
    RunSeconds(1);
    auto* popup = dynamic_cast<PopupController*>(Manager::TopController());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text()->text(), "You have to complete previous levels to unlock this.");
    EXPECT_EQ(Manager::MainController(), stages);
    EXPECT_FALSE(gameFindData_.has_value());
    EXPECT_TRUE(Events("StageSelect_Stage_Click").empty());
}

// Escape acts as the back key. The story list is the bottom screen and ignores it, while the stage
// list returns to the story list and logs the story it was showing.
TEST_F(StoryTapTest, TheBackKeyStaysOnTheStoryListAndLeavesTheStageList) {
    auto* stories = Open<StorySelectController>("StorySelect");
    ASSERT_NE(stories, nullptr);
    Key("escape");
    RunSeconds(1);
    EXPECT_EQ(Manager::MainController(), stories);
    EXPECT_EQ(Manager::stackCount(), 1);

    auto* stages = Open<StageSelectController>("StageSelect", StoryData{3, "STORY_NAME_3", "STORY_DESC_3"});
    ASSERT_NE(stages, nullptr);
    Key("escape");
    ASSERT_NE(WaitForMain("StorySelect"), nullptr);
    const auto events = Events("StageSelect_Btn_Back_Click");
    ASSERT_EQ(events.size(), 1u);
    // story_id is logged as a number, unlike the text used for stage_number.
    EXPECT_EQ(events[0]["params"], (Json{{"story_id", 3}}));
}

// Shop and the endless mode belong to screens of their own; where one is missing the list
// logs it and stays.
TEST_F(StoryTapTest, ShopAndEndlessButtonsLogTheirEventsAndStayWithoutTheirScreens) {
    struct Case {
        const char* screen;
        const char* button;
        const char* event;
        const char* missing;
    };
    // The ModeSelect buttons log an event under another name than their own, so the event and the
    // missing scene are listed separately for each row.
    const std::vector<Case> cases = {
        {"StorySelect", "Shop", "StorySelect_Btn_Shop_Click", "Shop"},
        {"StorySelect", "ModeSelect", "StorySelect_Btn_FTAminigame_Click", "ModeSelect"},
        {"StageSelect", "Shop", "StageSelect_Btn_Shop_Click", "Shop"},
        {"StageSelect", "ModeSelect", "StageSelect_Btn_FTAminigame_Click", "ModeSelect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.button);
        Restart();
        // The two screens have different controller types, so the common base is asked for; the
        // checks need nothing more.
        Controller* screen = Open<Controller>(c.screen);
        ASSERT_NE(screen, nullptr);
        TapOn(FindButton(*screen, c.button));
        RunSeconds(1);
        // The event is expected even though the load fails, so the click does not depend on the
        // target being there.
        EXPECT_EQ(Events(c.event).size(), 1u);
        EXPECT_TRUE(log_.Contains("Scene \"" + std::string(c.missing) + "\" is not registered", engine::LogType::Error));
        EXPECT_EQ(Manager::MainController(), screen);
        EXPECT_EQ(Manager::stackCount(), 1);
    }
}

TEST_F(StoryTapTest, WithoutAGameScreenAStageTapLeavesTheListUsable) {
    withGameFind_ = false;
    Restart();
    auto* stages = Open<StageSelectController>("StageSelect", StoryData{1, "STORY_NAME_1", "STORY_DESC_1"});
    ASSERT_NE(stages, nullptr);
    TapOn(StageCard(*stages, "Stage1")->parts().button.get());
    RunSeconds(2);
    // The tap is logged although no game screen can follow it.
    EXPECT_EQ(Events("StageSelect_Stage_Click").size(), 1u);
    EXPECT_TRUE(log_.Contains("The game screen \"GameFind\" is not available", engine::LogType::Error));
    // Nothing covers the list: its back button still answers.
    TapOn(FindButton(*stages, "Back"));
    ASSERT_NE(WaitForMain("StorySelect"), nullptr);
}

}  // namespace
}  // namespace qm::testing
