/*
 * Checks the story, stage and content check lists through the screens themselves: a test prepares
 * progress, remote values or a theme, opens a screen with Open and reads the cards it built. The
 * helpers at the top build a stored record from the inside out: stage saves go into story saves,
 * and those into the record's text. Tests that walk a table call Restart for each case, put the
 * case's state in place and only then open the screen. SCOPED_TRACE names the case in a failure,
 * and ASSERT lines guard the pointers and sizes that later lines rely on.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Device.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Manager.h"
#include "services/AudioManager.h"
#include "services/ThemeManager.h"
#include "story/StageListThumbnailController.h"
#include "story/StageSelectController.h"
#include "story/StageThumbnailItem.h"
#include "story/StageSelectItem.h"
#include "story/StorySelectController.h"
#include "story/StorySelectItem.h"
#include "tests/story/StoryFixture.h"

namespace qm::testing {
namespace {

using Json = nlohmann::json;

// The nested pairs become a JSON object. stageID is 0 in each save built here, so no expected
// result can rest on that id.
Json StageSave(int order, bool completed, bool unlocked) {
    return {{"orderInStory", order}, {"stageID", 0},           {"starAcquired", 0},
            {"isCompleted", completed}, {"isUnlocked", unlocked}, {"timePlayed", 0},
            {"foundHiddenObjects", Json::array()}};
}

// stages is an object keyed by the stage's order as text, such as "1"; an empty object gives a
// story without stage saves.
Json StorySave(int id, bool unlocked, Json stages) {
    return {{"storyID", id}, {"stageSaves", std::move(stages)}, {"isUnlocked", unlocked}};
}

// Returns text because StoreProgress takes the record in that form. storySaves is keyed by story
// id as text, and a story left out simply has no saved state.
std::string Record(Json storySaves) {
    return Json{{"version", "23"},           {"hintAcquired", 1},  {"itemsOwned", Json::object()},
                {"storySaves", std::move(storySaves)}, {"stagesPlayed", 0}, {"timeGiveNextFreeHint", nullptr}}
        .dump();
}

// A null image and an image without a sprite both give an empty name, so a comparison with a frame
// name fails with a message instead of dereferencing null.
std::string SpriteOf(const engine::Image* image) {
    return image && image->sprite() ? image->sprite()->name : std::string();
}

// A null part counts as hidden.
bool Shown(const engine::Component* part) { return part && part->gameObject().activeSelf(); }
bool Shown(const engine::GameObject* object) { return object && object->activeSelf(); }

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class StoryListTest : public StoryTest {};

// Each case expects three looks: locked, open and completed. The sets name the story ids that are
// open and completed; ids in neither set must look locked.
TEST_F(StoryListTest, StoryCardsShowTheLockAndProgressOfTheStoredRecord) {
    // Stories 1 to 3 have 4, 3 and 2 stages.
    struct Case {
        const char* name;
        std::string stored;  // empty: a fresh player
        std::set<int> unlocked;
        std::set<int> completed;
        std::string progress1;  // story 1's count
    };
    const Json storyOneDone = {{"1", StageSave(1, true, true)}, {"2", StageSave(2, true, true)},
                               {"3", StageSave(3, true, true)}, {"4", StageSave(4, true, true)}};
    // In the third case stages 1, 2 and 9 are saved as won, but story 1 has only stages 1 to 4, so
    // the count is 2/4 and the story is not completed. The last record breaks off inside its array
    // and must look like a fresh player's.
    const std::vector<Case> cases = {
        {"fresh player", "", {1}, {}, "0/4"},
        {"story 1 completed",
         Record({{"1", StorySave(1, true, storyOneDone)}, {"2", StorySave(2, true, Json::object())}}),
         {1, 2},
         {1},
         "4/4"},
        {"half of story 1, with a save for a stage the story no longer has",
         Record({{"1", StorySave(1, true, {{"1", StageSave(1, true, true)}, {"2", StageSave(2, true, true)},
                                           {"9", StageSave(9, true, true)}})}}),
         {1},
         {},
         "2/4"},
        {"damaged record", R"({"version": "23", "storySaves": [)", {1}, {}, "0/4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Progress stored for one case would otherwise still be there for the next, and the fresh
        // player case depends on finding none.
        Restart();
        if (!c.stored.empty()) StoreProgress(c.stored);
        auto* stories = Open<StorySelectController>("StorySelect");
        ASSERT_NE(stories, nullptr);
        // The loop and the check on story 1 after it index into this list, so a wrong size ends
        // the test here.
        ASSERT_EQ(stories->storyItems.size(), 7u);
        for (size_t i = 0; i < stories->storyItems.size(); ++i) {
            const StorySelectItem* card = stories->storyItems[i].get();
            // The items are held in id order, so index 0 is story 1.
            const int id = static_cast<int>(i) + 1;
            SCOPED_TRACE("story " + std::to_string(id));
            EXPECT_EQ(card->gameObject().name(), "Story" + std::to_string(id));
            const bool open = c.unlocked.count(id) > 0;
            EXPECT_EQ(card->isUnlocked(), open);
            EXPECT_EQ(Shown(card->parts().lockIcon.get()), !open);
            EXPECT_EQ(Shown(card->parts().thumbnailLocked.get()), !open);
            EXPECT_EQ(Shown(card->parts().thumbnailUnlocked.get()), open);
            // Stories 4 to 7 have no stages to count, so no progress is expected on their cards
            // even if one were open.
            EXPECT_EQ(Shown(card->parts().progress.get()), open && id <= 3);
            // The lock is tested first: a closed story gets the locked frame whatever the
            // completed set says.
            const char* frame = !open ? "card_frame_locked"
                                : c.completed.count(id) ? "card_frame_completed"
                                                        : "card_frame_unlocked";
            EXPECT_EQ(SpriteOf(card->parts().frameImage.get()), frame);
            // Checked on locked cards as well: the unlocked name text is filled in even while the
            // card shows its locked look.
            EXPECT_EQ(card->parts().nameTextUnlocked->text(), "STORY_NAME_" + std::to_string(id));
        }
        // Story 1 is open in each case of the table, so its count can be compared outside the loop
        // over the cards.
        EXPECT_EQ(stories->storyItems[0]->parts().progressText->text(), c.progress1);
    }
    // Only the damaged record causes this error, and it is the last case, so the log is searched
    // once the loop has ended.
    EXPECT_TRUE(log_.Contains("The stored progress cannot be read", engine::LogType::Error));
}

TEST_F(StoryListTest, StageCardsShowLockedOpenAndCompletedLooks) {
    // Story 1's first stage is recorded locked and still opens; stage 2 is won, 3 open, 4 locked.
    StoreProgress(Record({{"1", StorySave(1, true,
                                          {{"1", StageSave(1, false, false)}, {"2", StageSave(2, true, true)},
                                           {"3", StageSave(3, false, true)}, {"4", StageSave(4, false, false)}})}}));
    auto* stages = Open<StageSelectController>("StageSelect", StoryData{1, "STORY_NAME_1", "STORY_DESC_1"});
    ASSERT_NE(stages, nullptr);
    // The loop below runs to a fixed 4, so the size has to be settled first.
    ASSERT_EQ(stages->stageItems().size(), 4u);
    struct Expect {
        const char* picture;
        bool unlocked, completed;
        const char* frame;
    };
    // Rows follow the stage order. Stage 2 is both unlocked and completed, and the completed frame
    // wins over the unlocked one.
    const Expect expected[] = {{"kitchen", true, false, "card_frame_unlocked"},
                               {"attic", true, true, "card_frame_completed"},
                               {"garden", true, false, "card_frame_unlocked"},
                               {"cellar", false, false, "card_frame_locked"}};
    for (size_t i = 0; i < 4; ++i) {
        const StageSelectItem* card = stages->stageItems()[i].get();
        SCOPED_TRACE(card->gameObject().name());
        EXPECT_EQ(card->gameObject().name(), "Stage" + std::to_string(i + 1));
        EXPECT_EQ(card->stageData.picture_name, expected[i].picture);
        EXPECT_EQ(card->isUnlocked, expected[i].unlocked);
        EXPECT_EQ(card->isCompleted, expected[i].completed);
        EXPECT_EQ(SpriteOf(card->parts().frameImage.get()), expected[i].frame);
        EXPECT_EQ(Shown(card->parts().lockMark.get()), !expected[i].unlocked);
        EXPECT_EQ(Shown(card->parts().thumbnailLocked.get()), !expected[i].unlocked);
        EXPECT_EQ(Shown(card->parts().completedMark.get()), expected[i].completed);
        EXPECT_EQ(card->parts().textStageNumber->text(), "Level " + std::to_string(i + 1));
    }
    EXPECT_EQ(stages->storyData().id, 1);

    // A story still closed (opened in debug mode) shows its first stage open all the same.
    stages = Open<StageSelectController>("StageSelect", StoryData{3, "STORY_NAME_3", "STORY_DESC_3"});
    ASSERT_NE(stages, nullptr);
    ASSERT_EQ(stages->stageItems().size(), 2u);
    // The stored record has no entry for story 3, so the first stage is open without any save,
    // while the second stays locked.
    EXPECT_TRUE(stages->stageItems()[0]->isUnlocked);
    EXPECT_EQ(SpriteOf(stages->stageItems()[0]->parts().frameImage.get()), "card_frame_unlocked");
    EXPECT_FALSE(stages->stageItems()[1]->isUnlocked);
}

TEST_F(StoryListTest, AStageListWithoutAStoryListsStoryOne) {
    struct Case {
        const char* name;
        std::any data;
        bool logsError;
    };
    // An empty any is the ordinary way to open the screen without a story and stays silent. An int
    // holds no StoryData, so it is reported, and the list falls back to story 1 with its 4 stages.
    const std::vector<Case> cases = {{"no data", std::any{}, false}, {"data of another kind", std::any{42}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        auto* stages = Open<StageSelectController>("StageSelect", c.data);
        ASSERT_NE(stages, nullptr);
        EXPECT_EQ(stages->storyData().id, 1);
        EXPECT_EQ(stages->stageItems().size(), 4u);
        // Compared both ways, so an error in the silent case fails too. That case runs first, so
        // the error of the other cannot be mistaken for its own.
        EXPECT_EQ(log_.Contains("StageSelect was given data that is not a story", engine::LogType::Error), c.logsError);
    }
}

// The switch counts as on only at "1": the value "2" gives the same result as no value at all.
// While on, it moves the card to the front and, if story 5 is still locked, also replaces the text
// "Locked".
TEST_F(StoryListTest, TheStory5SwitchMovesItsCardToTheTop) {
    struct Case {
        const char* name;
        const char* value;  // nullptr: no remote value
        bool story5Open;
        bool first;
        const char* description;
    };
    const std::vector<Case> cases = {
        {"switch on, story 5 locked", "1", false, true, "Complete all stories to unlock"},
        {"switch on, story 5 open", "1", true, true, "STORY_DESC_5"},
        {"switch at another value", "2", false, false, "Locked"},
        {"no remote value", nullptr, false, false, "Locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.story5Open) StoreProgress(Record({{"5", StorySave(5, true, Json::object())}}));
        // The values are active before the screen opens, because the order and the texts are read
        // right after loading.
        StartRemoteConfig(c.value ? Json{{"change_story_5_order", c.value}} : Json::object());
        auto* stories = Open<StorySelectController>("StorySelect");
        ASSERT_NE(stories, nullptr);
        // storyItems keeps its id order when the card moves, so index 4 is story 5 in each case;
        // only the order of the children under storyGroup changes.
        const StorySelectItem* story5 = stories->storyItems[4].get();
        const auto& siblings = stories->storyGroup->children();
        EXPECT_EQ(siblings.front()->name(), c.first ? "Story5" : "Story1");
        // An open card shows its description in another text part than a locked one, so the part
        // to read depends on the case.
        const engine::Text* shown =
            c.story5Open ? story5->parts().descriptionText.get() : story5->parts().descriptionTextLocked.get();
        EXPECT_EQ(shown->text(), c.description);
    }
}

// StageSelect is opened without data here and so lists story 1; the buttons checked are found by
// name on both screens.
TEST_F(StoryListTest, TheListsKeepTheirButtonsInsideTheSafeArea) {
    for (const char* scene : {"StorySelect", "StageSelect"}) {
        SCOPED_TRACE(scene);
        Restart();
        Controller* screen = Open<Controller>(scene);
        ASSERT_NE(screen, nullptr);
        engine::Button* top = nullptr;
        engine::Button* bottom = nullptr;
        for (auto* button : screen->gameObject().GetComponentsInChildren<engine::Button>()) {
            if (button->gameObject().name() == "Shop") top = button;
            if (button->gameObject().name() == "ModeSelect") bottom = button;
        }
        ASSERT_TRUE(top && bottom);
        auto centre = [](engine::Button* b) {
            return b->gameObject().GetComponent<engine::RectTransform>()->ScreenCenterTopLeft();
        };
        // Taken before the safe area shrinks, so that the checks compare movement and not fixed
        // positions.
        const engine::Vec2 top0 = centre(top), bottom0 = centre(bottom);
        // A notch takes 150 pixels at the top and a gesture bar 60 at the bottom.
        engine::Device& device = *engine::Device::Current();
        // The rectangle counts y from the bottom. With a height of 1920 it starts at 60 and is
        // 1710 high, so it ends at 1770, which is 150 below the top edge. The centres count from
        // the top, so the upper button moves by +150 and the lower one by -60.
        device.SetSafeArea({0, 60, static_cast<float>(device.width()), static_cast<float>(device.height() - 210)});
        // The new area takes effect as frames run, so the centres are read again only after these.
        RunFrames(2);
        EXPECT_NEAR(centre(top).y, top0.y + 150, 1);
        EXPECT_NEAR(centre(bottom).y, bottom0.y - 60, 1);
        EXPECT_NEAR(centre(top).x, top0.x, 1);
    }
}

TEST_F(StoryListTest, BothListsPlayTheMusicOfTheCurrentTheme) {
    struct Case {
        const char* theme;
        const char* music;
    };
    // Halloween expects the same track as the default theme; only christmas has one of its own.
    const Case cases[] = {{"default", "THEME_MUSIC_1"}, {"christmas", "CHRISTMAS_theme_sound_1"},
                          {"halloween", "THEME_MUSIC_1"}};
    for (const Case& c : cases) {
        for (const char* scene : {"StorySelect", "StageSelect"}) {
            SCOPED_TRACE(std::string(c.theme) + " " + scene);
            Restart();
            for (const char* theme : {"default", "christmas", "halloween"})
                WriteAsset(std::string("Themes/") + theme + ".json",
                           Json{{"name", theme}, {"spriteAtlasPaths", Json::array()}}.dump());
            // Both tracks exist in each case, so a wrong choice shows up as a wrong clip name and
            // not as silence.
            WriteSilentWav("Sounds/Bgm/THEME_MUSIC_1.wav");
            WriteSilentWav("Sounds/Bgm/CHRISTMAS_theme_sound_1.wav");
            ThemeManager::SetTheme(c.theme, false);
            ASSERT_NE(Open<Controller>(scene), nullptr);
            const engine::AudioSource* music = AudioManager::Instance().bgmSource();
            // Without a clip there is no name to compare, so this stops the test before the clip
            // is dereferenced.
            ASSERT_TRUE(music && music->clip());
            EXPECT_EQ(music->clip()->name(), c.music);
            EXPECT_TRUE(music->isPlaying());
        }
    }
}

TEST_F(StoryListTest, TheContentCheckListsEveryStageByIdAndPicture) {
    auto* list = Open<StageListThumbnailController>("StageListThumbnail");
    ASSERT_NE(list, nullptr);
    // Every stage of the database in id order, stories mixed as they were inserted.
    const auto rows = DefaultStages();
    // Equal sizes make one index valid in both lists. Ids start at 1, so the item at index 0
    // begins with "1 - ".
    ASSERT_EQ(list->items().size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(list->items()[i]->m_Text->text(), std::to_string(i + 1) + " - " + rows[i].pictureName);
    // A tap is taken and changes nothing.
    TapOn(list->items()[0]->gameObject().GetComponent<engine::Button>());
    // Leaves time for a screen or popup to come up, if the tap had wrongly started one, before the
    // stack is checked.
    RunSeconds(1);
    EXPECT_EQ(Manager::MainController(), list);
    EXPECT_EQ(Manager::stackCount(), 1);
}

}  // namespace
}  // namespace qm::testing
