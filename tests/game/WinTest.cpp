/*
 * Tests the win screen: what it records when it opens, what it offers next and where its buttons
 * lead. A test fetches a stage from the content database, opens the screen with it, and then
 * checks the visible panels, the saved progress and the events. Navigation is checked through the
 * journal, where the stub screens note what they were opened with. Recording happens on opening,
 * before any tap, so saves, unlocks and play counts have to be prepared before the screen is
 * opened.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsManager.h"
#include "data/GameDatabase.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/WinController.h"
#include "tests/game/ScreenFixture.h"

namespace qm::testing {
namespace {

class WinTest : public ScreenTest {
protected:
    StageData StageAt(int story, int order) {
        // A missing stage is reported as a failure and an empty stage is returned, so the test
        // carries on without dereferencing an empty result. Call this before BreakDatabase, after
        // which lookups fail.
        auto stage = GameDatabase::Service().GetStageData(story, order);
        EXPECT_TRUE(stage) << story << "_" << order;
        return stage ? *stage : StageData{};
    }
    WinController* OpenWin(const StageData& stage) { return Open<WinController>(WinController::WIN_SCENE_NAME, stage); }
    // The local copy and the packed one that would repair it both damaged: every lookup fails.
    void BreakDatabase() {
        DamageStageIndex(AssetPath(GameDatabase::databaseName));
        GameDatabase::ResetForTests();
        DamageStageIndex(DataPath(GameDatabase::databaseName));
    }
    // The search includes inactive objects and stops at the first one of that name. A child under
    // a hidden parent counts as hidden, and so does a name that is not found.
    static bool Shown(const WinController& win, const char* child) {
        for (auto* t : win.gameObject().GetComponentsInChildren<engine::RectTransform>(true))
            if (t->gameObject().name() == child) return t->gameObject().activeInHierarchy();
        return false;
    }
    static std::string TextOf(const WinController& win, const char* child) {
        for (auto* text : win.gameObject().GetComponentsInChildren<engine::Text>(true))
            if (text->gameObject().name() == child) return text->text();
        // Differs from an empty label, so a missing text object is not mistaken for a blank one.
        return "<none>";
    }
    // Saves are keyed by the story and stage numbers as decimal text; a story or stage without a
    // save counts as locked.
    static bool StageUnlocked(int story, int order) {
        const auto& saves = User::data().storySaves;
        auto s = saves.find(std::to_string(story));
        if (s == saves.end()) return false;
        auto st = s->second.stageSaves.find(std::to_string(order));
        return st != s->second.stageSaves.end() && st->second.isUnlocked;
    }
    static bool StoryUnlocked(int story) {
        const auto& saves = User::data().storySaves;
        auto s = saves.find(std::to_string(story));
        return s != saves.end() && s->second.isUnlocked;
    }
};

// What the win screen offers, decided before the win is recorded, and where Next leads.
struct NextCase {
    const char* name;
    int stories;           // stories in the content database
    bool storyTwoOpen;     // story 2 unlocked before the win
    int story, order;      // the stage won
    bool storyPanel;       // the next-story panel instead of the next-stage one
    const char* nextLabel;
    const char* storyName;  // the next-story text, when shown
    int unlockEvents;       // "StorySelect_Story{n}_Unlock" for the next story
    const char* nextLeadsTo;
};

// Story 1 has four stages, so winning 1_4 ends it. With story 2 still locked, that shows the story
// panel and logs one unlock event; with story 2 already open there is neither, yet Next still
// leads to StageSelect 2. With only three stories in the database, 3_2 is the last stage of all,
// so the button reads "Complete" and leads back to the list of story 3.
const NextCase kNextCases[] = {
    {"StoryGoesOn", 4, false, 1, 1, false, "Next", "", 0, "GameFind 1_2"},
    {"LastStageOpensTheNextStory", 4, false, 1, 4, true, "Next", "<color=\"white\">STORY_NAME_2</color> unlocked", 1,
     "StageSelect 2"},
    {"NextStoryAlreadyOpen", 4, true, 1, 4, false, "Next", "", 0, "StageSelect 2"},
    {"LastStageOfTheLastStory", 3, false, 3, 2, false, "Complete", "", 0, "StageSelect 3"},
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }

class WinNextTest : public WinTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(WinNextTest, OffersWhatFollowsAndNextLeadsThere) {
    const NextCase& c = GetParam();
    // The cases with four stories use the database as the fixture left it. The shorter one has to
    // be written, and the service reset, before the first lookup below.
    if (c.stories != 4) {
        WriteDatabase(AssetPath(GameDatabase::databaseName), c.stories, DefaultStages());
        GameDatabase::ResetForTests();
    }
    // The screen decides what to offer as it opens, so story 2 must be unlocked before that.
    if (c.storyTwoOpen) User::UnlockStory(2);
    const StageData won = StageAt(c.story, c.order);
    const int playedBefore = User::data().stagesPlayed;
    WinController* win = OpenWin(won);
    ASSERT_NE(win, nullptr);

    EXPECT_EQ(Shown(*win, "NextStoryPanel"), c.storyPanel);
    EXPECT_EQ(Shown(*win, "NextStagePanel"), !c.storyPanel);
    if (c.storyPanel) {
        EXPECT_EQ(TextOf(*win, "NextStoryName"), c.storyName);
    }
    EXPECT_EQ(TextOf(*win, "Text"), c.nextLabel);  // the Next button's label comes first
    EXPECT_EQ(Shown(*win, "ComingSoon"), std::string(c.nextLabel) == "Complete");
    EXPECT_EQ(TextOf(*win, "StageTitle"), "Level " + std::to_string(c.order));
    // Named after the story that follows: a win in story 1 looks for "StorySelect_Story2_Unlock".
    // For story 3 of 3 the name points to a fourth story, and no such event may exist.
    const std::string unlockEvent = "StorySelect_Story" + std::to_string(c.story + 1) + "_Unlock";
    EXPECT_EQ(Records("event", unlockEvent).size(), static_cast<size_t>(c.unlockEvents));
    for (const auto& record : Records("event", unlockEvent))
        EXPECT_TRUE(record.value("params", nlohmann::json::object()).empty()) << record.dump();
    // Recorded at once: the stage is won and what follows is open, on disk too.
    EXPECT_EQ(User::data().stagesPlayed, playedBefore + 1);
    EXPECT_TRUE(User::GetStageSave(won).isCompleted);
    if (c.story == 1) {
        // After 1_1 stage 1_2 must be open; after 1_4 both story 2 and its first stage must be,
        // since an open story with a locked first stage could not be played.
        EXPECT_TRUE(c.order < 4 ? StageUnlocked(1, c.order + 1) : StoryUnlocked(2) && StageUnlocked(2, 1));
    }
    // Checked before Next is tapped, so the progress is stored even if the player leaves from this
    // screen.
    EXPECT_NE(StoredPref(User::PREF_USER_DATA).find("\"stagesPlayed\":" + std::to_string(playedBefore + 1)),
              std::string::npos);

    TapOn(FindButton("Next"));
    EXPECT_TRUE(RunUntilNoted(c.nextLeadsTo)) << "journal ends with " << journal_.back();
}

INSTANTIATE_TEST_SUITE_P(Wins, WinNextTest, ::testing::ValuesIn(kNextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WinTest, ABrokenDatabaseUnlocksNothingAndTheWayHomeIsTheStoryList) {
    // Fetched while the database still works, because the lookup would fail after the next line.
    const StageData won = StageAt(1, 1);
    BreakDatabase();
    WinController* win = OpenWin(won);
    ASSERT_NE(win, nullptr);
    // Unknown is kept apart from the end of the content: the screen shows the ordinary stage
    // panel, unlocks nothing, and Next falls back to the story list.
    EXPECT_EQ(win->next().kind, WinNext::Kind::Unknown);
    EXPECT_TRUE(log_.Contains("cannot tell what follows stage 1_1", engine::LogType::Error));
    EXPECT_TRUE(Shown(*win, "NextStagePanel"));
    EXPECT_FALSE(StageUnlocked(1, 2));
    EXPECT_FALSE(StoryUnlocked(2));
    TapOn(FindButton("Next"));
    EXPECT_TRUE(RunUntilNoted("StorySelect"));
}

TEST_F(WinTest, RetryReplaysTheStageAndHomeOpensItsStoryList) {
    struct Case {
        const char* button;
        const char* leadsTo;
    };
    for (const Case& c : {Case{"Retry", "GameFind 1_2"}, Case{"Home", "StageSelect 1"}}) {
        SCOPED_TRACE(c.button);
        ReloadBase();
        ASSERT_NE(OpenWin(StageAt(1, 2)), nullptr);
        TapOn(FindButton(c.button));
        EXPECT_TRUE(RunUntilNoted(c.leadsTo));
        // Waits until the win screen has left the stack, so the next round starts with only the
        // base screen; the cleared journal then holds nothing but that round's entries.
        ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() == 1; }));
        journal_.clear();
    }
}

TEST_F(WinTest, EveryNavigationAsksForTheInterstitialOnceAndGoesOnWhetherItLoadedOrNot) {
    for (Fill fill : {Fill::Fills, Fill::NoFill}) {
        SCOPED_TRACE(fill == Fill::Fills ? "fills" : "no fill");
        // With no minimum time between ads, the request of the first round cannot hold back that
        // of the second.
        AdsManager::SetTimeBetweenAds(0);
        ads().fill = fill;
        ReloadBase();
        journal_.clear();
        ASSERT_NE(OpenWin(StageAt(1, 1)), nullptr);
        engine::Button* next = FindButton("Next");
        TapOn(next);
        // One frame lets the first press take effect, so the press on Home arrives while that
        // navigation is still under way.
        RunFrames(1);
        TapOn(FindButton("Home"));  // a second press while the first is under way
        ASSERT_TRUE(RunUntilNoted("GameFind 1_2"));
        // Gives a wrongly accepted second press time to show itself as another request or as
        // "StageSelect 1".
        RunFrames(30);
        EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "GoogleAdmob.RequestInterstitialNoShow(2)"), 1);
        EXPECT_EQ(Noted("GoogleAdmob.ShowInterstitial(2)"), fill == Fill::Fills);
        EXPECT_FALSE(Noted("StageSelect 1"));
    }
}

TEST_F(WinTest, TheWinOfAPlayIsRecordedOnceHoweverOftenTheScreenOpens) {
    const StageData won = StageAt(1, 4);
    const int before = User::data().stagesPlayed;
    WinController* first = OpenWin(won);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->recordedWin());
    // Neither a repeated activation nor a second win screen over the same base may count again, so
    // stagesPlayed rises by one in total.
    first->OnActive(won);  // activated again on the same screen
    WinController* second = OpenWin(won);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->recordedWin());
    EXPECT_FALSE(Shown(*second, "NextStoryPanel")) << "story 2 was opened by the first";
    EXPECT_EQ(User::data().stagesPlayed, before + 1);
    EXPECT_EQ(Records("event", "StorySelect_Story2_Unlock").size(), 1u);

    // Loading the base starts a new play, so the same stage counts once more and the total becomes
    // before + 2.
    ReloadBase();  // a new play of the stage
    ASSERT_NE(OpenWin(won), nullptr);
    EXPECT_EQ(User::data().stagesPlayed, before + 2);
}

TEST_F(WinTest, DataOtherThanAStageIsLoggedAndNothingIsRecorded) {
    const int before = User::data().stagesPlayed;
    // The scene data is a std::any, so an int compiles here and the mismatch only shows when the
    // screen reads it.
    WinController* win = Open<WinController>(WinController::WIN_SCENE_NAME, 42);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(log_.Contains("without the completed stage", engine::LogType::Error));
    EXPECT_EQ(User::data().stagesPlayed, before);
    // Without a stage there is nothing to replay, so Retry is not on offer, while Next still gives
    // a way out to the story list.
    EXPECT_EQ(FindButton("Retry"), nullptr);
    win->OnKeyBack();
    RunFrames(10);
    EXPECT_EQ(Manager::TopController(), win) << "the back key does nothing here";
    TapOn(FindButton("Next"));
    EXPECT_TRUE(RunUntilNoted("StorySelect"));
}

// The rating popup over the win screen on every third completion, until the player has rated.
TEST_F(WinTest, TheRatingIsOfferedOnEveryThirdCompletionUntilThePlayerHasRated) {
    struct Case {
        int playedBefore;
        bool reviewed;
        bool offered;
    };
    // Opening the screen adds the current win first: 2 played before makes 3 and 5 makes 6, so
    // both offer the rating. 8 makes 9, which would offer it too, but the player has already
    // rated. 0, 1 and 3 make 1, 2 and 4, which are not multiples of three.
    const Case cases[] = {{0, false, false}, {1, false, false}, {2, false, true},
                          {5, false, true},  {8, true, false},  {3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.playedBefore << (c.reviewed ? " reviewed" : ""));
        engine().prefs().SetInt("HasReviewed", c.reviewed ? 1 : 0);
        User::data().stagesPlayed = c.playedBefore;
        ReloadBase();
        journal_.clear();
        // Open cannot be used here: it waits for exactly one more screen, and the rating popup may
        // add a second one. The wait below therefore accepts two or more.
        Manager::Add(WinController::WIN_SCENE_NAME, StageAt(1, 1));
        ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() >= 2; }));
        // Gives the rating popup time to arrive, so that a count of 2 means it was not offered.
        RunFrames(10);
        EXPECT_EQ(Noted("RatePopup Thank you for your feedback!"), c.offered);
        EXPECT_EQ(Manager::stackCount(), c.offered ? 3 : 2);
    }
}

}  // namespace
}  // namespace qm::testing
