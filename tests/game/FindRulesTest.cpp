/*
 * Plays a small stage through tap input and checks the rules for finding objects: what a tap hits,
 * when a find is saved, when the win is raised, and how hints, the scanner and the radar behave.
 * The fixture listens to the ruler's win and picture click signals and reads saved finds back from
 * the user data, so a test can compare what was signalled with what was stored. Time moves when a
 * test runs frames, so checks straight after a tap see a find whose stars are still flying, and
 * checks after SettleEffects see it finished. Finds meant to be restored must be saved before the
 * view is opened.
 */
#include <gtest/gtest.h>

#include "data/Const.h"
#include "data/StageSaveData.h"
#include "data/User.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/storage/Resources.h"
#include "engine/ui/RectTransform.h"
#include "game/CameraZoom.h"
#include "game/DragGuide.h"
#include "game/FindHiddenObjectRuler.h"
#include "game/HiddenObject.h"
#include "game/RadarPowerup.h"
#include "game/ScannerEffect.h"
#include "game/StagePictureSetup.h"
#include "game/WantedHiddenObjectDisplay.h"
#include "tests/game/PlayFixture.h"

namespace qm::testing {
namespace {

using Names = std::vector<std::string>;

class FindRulesTest : public PlayTest {
protected:
    // Open has already played the stage when Count connects, so a signal raised while the stage
    // starts is missed here. A test that expects one must build the view, call Count and then Play
    // itself.
    StagePlayView& OpenCounting() {
        auto& view = Open();
        Count(view);
        return view;
    }
    void Count(StagePlayView& view) {
        connections_.emplace_back(view.ruler->onWin.Connect([this] { ++wins_; }));
        // A click on the picture that hits no object arrives as null and is noted as "-", so
        // clicks_ keeps hits and misses in one ordered list.
        connections_.emplace_back(view.ruler->onPictureClick.Connect(
            [this](HiddenObject* o) { clicks_.push_back(o ? o->ObjData().sprite_name : "-"); }));
    }
    Names SavedFinds() { return User::GetStageSave(Stage()).foundHiddenObjects; }
    void SaveFinds(const Names& names) {
        User::GetStageSave(Stage()).foundHiddenObjects = names;
        User::Save();
    }
    // A point of the picture with no object on it.
    void TapEmptyPicture() { TapWorld(1.5f, 1.2f); }
    void TapOutside() { TapWorld(4, 4); }

    int wins_ = 0;
    Names clicks_;
    // Declared last, so the connections are destroyed before the counters their callbacks write
    // to.
    std::vector<engine::ScopedConnection> connections_;
};

TEST_F(FindRulesTest, ATapFindsTheTopmostObjectUnderIt) {
    struct Case {
        engine::Vec2 at;
        Names found;
        Names clicks;
    };
    // hat is listed after cup and drawn above it where they overlap.
    for (const Case& c : {Case{{-0.95f, 0.5f}, {"hat"}, {"hat"}}, Case{{-1.15f, 0.5f}, {"cup"}, {"cup"}},
                          Case{{1, -0.5f}, {"key"}, {"key"}}, Case{{1.5f, 1.2f}, {}, {"-"}}, Case{{4, 4}, {}, {}}}) {
        auto& view = OpenCounting();
        TapWorld(c.at.x, c.at.y);
        EXPECT_EQ(SavedFinds(), c.found) << c.at.x;
        EXPECT_EQ(clicks_, c.clicks) << c.at.x;
        // A miss on the picture starts the cooldown. The tap at (4, 4) leaves clicks empty, which
        // differs from {"-"}, so no cooldown is expected there.
        EXPECT_EQ(view.ruler->IsWrongClickCooldown(), c.clicks == Names{"-"}) << c.at.x;
        // Each case needs a clean start: without emptying the saved finds, the next view would
        // restore the object found by the last case, and the old clicks would show up in its list.
        engine::GameObject::Destroy(view.root);
        RunSeconds(2);
        SaveFinds({});
        clicks_.clear();
        connections_.clear();
    }
}

TEST_F(FindRulesTest, AFindIsSavedAtOnceAndLoggedAfterTheSave) {
    auto& view = OpenCounting();
    TapObject("key");
    EXPECT_EQ(SavedFinds(), Names{"key"});
    // Searching with the quotes matches a whole JSON string, not a part of a longer name.
    EXPECT_NE(StoredPref(User::PREF_USER_DATA).find("\"key\""), std::string::npos) << "on disk, not only in memory";
    EXPECT_TRUE(log_.Contains("found key"));
    // The tap changes the wanted names and the picture's object at once; the entry in the list
    // follows after the effects. The extra parentheses keep the commas inside the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(view.ruler->WantedNames(), (Names{"cup", "hat", "book"}));
    EXPECT_TRUE(view.picture->GetHiddenObject("key")->isFound());
    EXPECT_FALSE(view.ruler->GetWantedEntry("key")->isFound()) << "the entry turns when the star arrives";
    SettleEffects();
    EXPECT_TRUE(view.ruler->GetWantedEntry("key")->isFound());
}

TEST_F(FindRulesTest, AWrongTapMarksCoolsDownAndLogsItsEvent) {
    auto& view = OpenCounting();
    TapEmptyPicture();
    EXPECT_TRUE(view.ruler->IsWrongClickCooldown());
    EXPECT_EQ(Records("event", "Game_WrongObject_ScreenClick").size(), 1u);
    EXPECT_EQ(Records("event", "Game_WrongObject_ScreenClick")[0]["params"]["stage_number"], "1_1");
    TapObject("key");
    EXPECT_TRUE(SavedFinds().empty()) << "taps wait for the mark to go";
    RunSeconds(1.5);
    EXPECT_FALSE(view.ruler->IsWrongClickCooldown());
    TapObject("key");
    EXPECT_EQ(SavedFinds(), Names{"key"});
    // The found object's area is only the picture now.
    SettleEffects();
    TapObject("key");
    EXPECT_TRUE(view.ruler->IsWrongClickCooldown());
    // Four taps but three entries: the tap made during the cooldown raised no click at all.
    EXPECT_EQ(clicks_, (Names{"-", "key", "-"}));
}

TEST_F(FindRulesTest, ATapOutsideThePictureDoesNothing) {
    auto& view = OpenCounting();
    TapOutside();
    EXPECT_FALSE(view.ruler->IsWrongClickCooldown());
    EXPECT_TRUE(clicks_.empty());
    EXPECT_TRUE(Records("event", "Game_WrongObject_ScreenClick").empty());
    // Taps beside the picture do not count towards the repeated click report either.
    EXPECT_EQ(view.ruler->wrongTapRecordCount(), 0u);
}

TEST_F(FindRulesTest, RepeatedWrongTapsWithinTenSecondsAreReportedOnce) {
    size_t reported = 0;
    for (int taps : {9, 10, 20}) {
        auto& view = OpenCounting();
        // The mark must be gone before the next tap, or that tap is ignored: 0.2 s fits inside the
        // 0.3 s run between taps. Ten taps then span about 2.7 s, well within the ten seconds.
        view.ruler->wrongMarkDuration = 0.2f;
        for (int i = 0; i < taps; ++i) {
            TapEmptyPicture();
            RunSeconds(0.3);
        }
        RunSeconds(1.1);
        // One report per full ten taps, and the analytics records add up over the rounds: 9 taps
        // give 0, 10 give 1, 20 give 2 more, so the expected totals are 0, 1 and 3.
        reported += static_cast<size_t>(taps / 10);
        EXPECT_EQ(Records("event", "Game_WrongObject_RepeatedClick").size(), reported) << taps;
        engine::GameObject::Destroy(view.root);
        RunSeconds(1);
    }
}

TEST_F(FindRulesTest, SavedFindsAreRestoredAndANameThePictureLacksIsReportedAndSkipped) {
    SaveFinds({"key", "ghost", "cup"});
    auto& view = OpenCounting();
    EXPECT_EQ(view.ruler->WantedNames(), (Names{"hat", "book"}));
    EXPECT_TRUE(view.picture->GetHiddenObject("key")->isFound());
    EXPECT_TRUE(view.ruler->GetWantedEntry("cup")->isFound());
    EXPECT_FALSE(view.picture->GetHiddenObject("hat")->isFound());
    const auto reports = Records("exception", "Load save failed: wanted object ghost not found");
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["params"]["fatal"], false);
    EXPECT_EQ(wins_, 0);
    EXPECT_EQ(SavedFinds(), (Names{"key", "ghost", "cup"})) << "nothing the player found is dropped";
    TapObject("hat");
    // The new find is appended behind the restored names, with the unknown one still in place.
    EXPECT_EQ(SavedFinds(), (Names{"key", "ghost", "cup", "hat"}));
}

TEST_F(FindRulesTest, AllObjectsFoundBeforeTheWinWinAtOnceOnReopening) {
    SaveFinds({"cup", "hat", "key", "book"});
    auto view = StagePlayView::Build();
    // Must come before Play, which raises the win itself when nothing is left to find.
    Count(view);
    ASSERT_TRUE(view.Play(Stage()));
    EXPECT_EQ(wins_, 1);
    // Winning empties the stage's saved finds, so the next opening starts afresh.
    EXPECT_TRUE(SavedFinds().empty());
    view.ruler->CheckWinCondition();
    EXPECT_EQ(wins_, 1);
}

TEST_F(FindRulesTest, TheWinIsRaisedOnceWhenTheLastFindsEffectsEndTogether) {
    SaveFinds({"cup", "hat"});
    auto& view = OpenCounting();
    TapObject("key");
    TapObject("book");
    EXPECT_EQ(wins_, 0) << "the win waits for the stars";
    SettleEffects();
    EXPECT_EQ(wins_, 1);
    // Leaves time for a late second win, as two finds' effects were running together.
    RunSeconds(3);
    EXPECT_EQ(wins_, 1);
    EXPECT_TRUE(view.ruler->hasWon());
}

// An earlier find's stars landing after the last object was tapped do not win: the win waits
// for the stars of every find, the last one's included.
TEST_F(FindRulesTest, TheWinWaitsForTheLastFindsStarsNotAnEarlierOnes) {
    SaveFinds({"cup", "hat"});
    OpenCounting();
    TapObject("key");
    RunSeconds(0.8);
    TapObject("book");
    // The key's stars land (about 1 s after its find) while the book's are still in the air.
    RunSeconds(0.5);
    EXPECT_EQ(wins_, 0) << "won as the key's stars landed, before the book's";
    SettleEffects();
    EXPECT_EQ(wins_, 1);
}

// Finds quicker than the wanted list scrolls: each find's scroll cuts the one before short,
// and every find's stars still land, so the play is won.
TEST_F(FindRulesTest, QuickFindsAcrossALongWantedListAllLandAndWin) {
    std::vector<FixtureObject> many;
    // Two rows of six: x runs from -1.6 to 1.4 in steps of 0.6, and an object is 0.4 wide (40 of
    // 400 pixels over 4 units), so none overlap and each tap has one target.
    for (int i = 0; i < 12; ++i) many.push_back({"obj" + std::to_string(i), -1.6f + 0.6f * (i % 6), i < 6 ? 0.6f : -0.6f});
    WriteStage(many);
    OpenCounting();
    // Alternating between the two ends of the list makes successive scrolls pull in opposite
    // directions.
    for (const int i : {11, 0, 10, 1, 9, 2, 8, 3, 7, 4, 6, 5}) TapObject("obj" + std::to_string(i));
    SettleEffects();
    EXPECT_EQ(wins_, 1);
}

TEST_F(FindRulesTest, TheWantedListIsCentredOnlyForShortLists) {
    for (size_t count : {4u, 5u}) {
        auto objects = DefaultObjects();
        if (count == 5) objects.push_back({"pan", 1.5f, 1});
        WriteStage(objects);
        // Both rounds write the stage under the same name, so what the first round loaded has to
        // go before the second opens.
        engine::Engine::Current().resources().Clear();
        auto& view = Open();
        const engine::Vec2 pivot = view.wantedContent->GetComponent<engine::RectTransform>()->pivot();
        EXPECT_EQ(pivot.x, count <= 4 ? 0.5f : 0.0f) << count;
        EXPECT_EQ(view.ruler->WantedNames().size(), count);
        engine::GameObject::Destroy(view.root);
        RunFrames(1);
    }
}

TEST_F(FindRulesTest, AHintPointsAtTheFirstUnfoundObjectUntilItIsFound) {
    SaveFinds({"cup"});
    auto& view = OpenCounting();
    EXPECT_TRUE(view.ruler->CanShowHint());
    // Starting from the smallest zoom shows that the hint itself moves it to the largest, and does
    // so without a frame being run.
    view.zoom->Zoom = view.zoom->ZoomMin;
    ASSERT_TRUE(view.ruler->ShowHint());
    EXPECT_EQ(view.ruler->currentHintingItem(), view.picture->GetHiddenObject("hat"));
    EXPECT_TRUE(view.picture->GetHiddenObject("hat")->IsHintShowing());
    EXPECT_TRUE(view.dragGuide->showingHandGuide());
    EXPECT_EQ(view.zoom->Zoom, view.zoom->ZoomMax);
    EXPECT_FALSE(view.ruler->ShowHint()) << "one hint at a time";
    EXPECT_FALSE(view.ruler->CanShowHint());
    TapObject("hat");
    EXPECT_FALSE(view.dragGuide->showingHandGuide());
    EXPECT_EQ(view.ruler->currentHintingItem(), nullptr);
    // Finding the hinted object ends the hint and frees the way for the next one, which moves on
    // to key.
    EXPECT_TRUE(view.ruler->ShowHint());
    EXPECT_EQ(view.ruler->currentHintingItem(), view.picture->GetHiddenObject("key"));
}

TEST_F(FindRulesTest, AHintForAnObjectThePictureLacksOrAFoundOneIsRefused) {
    SaveFinds({"cup"});
    auto& view = OpenCounting();
    HiddenObjectData ghost;
    ghost.sprite_name = "ghost";
    EXPECT_FALSE(view.ruler->ShowHint(ghost));
    EXPECT_FALSE(view.ruler->ShowHint(view.picture->GetHiddenObject("cup")->ObjData()));
    EXPECT_TRUE(log_.Contains("Hint cannot find unfound hidden object", engine::LogType::Error));
    // A refused hint leaves no hint active, so a valid one can still follow.
    EXPECT_TRUE(view.ruler->CanShowHint());
}

TEST_F(FindRulesTest, TheScannerSweepsDownThenUpAndStopsWhenNothingIsLeft) {
    SaveFinds({"cup", "hat"});
    auto& view = OpenCounting();
    int ends = 0;
    engine::ScopedConnection c = view.ruler->onPowerupUseEnd.Connect([&] { ++ends; });
    std::vector<Direction> directions;
    ASSERT_TRUE(view.ruler->ScanForHiddenObjects());
    EXPECT_FALSE(view.ruler->CanPlayerInteract());
    EXPECT_FALSE(view.ruler->ScanForHiddenObjects()) << "one run at a time";
    ASSERT_TRUE(RunUntil([&] {
        // Notes a direction only when it changes, and does so before looking at ends, so the final
        // None is recorded in the same call that stops the run.
        if (directions.empty() || directions.back() != view.scanner->currentScanDirection())
            directions.push_back(view.scanner->currentScanDirection());
        return ends > 0;
    }));
    EXPECT_EQ(directions, (std::vector<Direction>{Direction::Down, Direction::Up, Direction::None}));
    EXPECT_EQ(SavedFinds(), (Names{"cup", "hat", "key", "book"}));
    EXPECT_TRUE(view.ruler->CanPlayerInteract());
    SettleEffects();
    EXPECT_EQ(wins_, 1);
}

TEST_F(FindRulesTest, AScannerHitOnAnObjectFoundMeanwhileIsIgnored) {
    SaveFinds({"cup", "hat"});
    auto& view = OpenCounting();
    ASSERT_TRUE(view.ruler->ScanForHiddenObjects());
    // The sweep aims at key; the player finds it first (taps are ignored while scanning, so
    // the find comes the way a tap's would).
    view.ruler->OnHiddenObjClick(*view.picture->GetHiddenObject("key"));
    ASSERT_TRUE(RunUntil([&] { return !view.ruler->isScanning(); }));
    EXPECT_TRUE(log_.Contains("Hidden object is already found but is still making callback to game ruler",
                              engine::LogType::Warning));
    // key was hit twice, by the player and by the sweep, yet is saved and signalled once; the
    // sweep still goes on to book.
    EXPECT_EQ(SavedFinds(), (Names{"cup", "hat", "key", "book"}));
    EXPECT_EQ(clicks_, (Names{"key", "book"}));
}

TEST_F(FindRulesTest, TheRadarFiresOnlyOnAPictureTapAndIsSpentOnce) {
    auto& view = OpenCounting();
    const int radars = User::GetItemOwnedAmount(Const::itemRadarId);
    view.ruler->SetPowerupInUse(Const::itemRadarId);
    EXPECT_TRUE(view.ruler->IsUsingPowerup());
    // A tap beside the picture neither fires the radar nor uses one up; it stays armed for the
    // next tap.
    TapOutside();
    EXPECT_TRUE(view.ruler->IsUsingPowerup());
    EXPECT_EQ(User::GetItemOwnedAmount(Const::itemRadarId), radars);
    TapObject("key");
    EXPECT_FALSE(view.ruler->IsUsingPowerup());
    EXPECT_TRUE(SavedFinds().empty()) << "the radar's tap finds nothing";
    EXPECT_FALSE(view.ruler->IsWrongClickCooldown());
    EXPECT_EQ(User::GetItemOwnedAmount(Const::itemRadarId), radars - 1);
    EXPECT_EQ(view.radar->phase(), RadarPowerup::Phase::Scanning);
    RunFrames(2);
    EXPECT_TRUE(view.picture->GetHiddenObject("key")->IsRadarMarkShowing());
    // 400 frames of 1/60 s allow the radar about 6.7 s to finish.
    ASSERT_TRUE(RunUntil([&] { return !view.ruler->isScanning(); }, 400));
    EXPECT_EQ(view.radar->phase(), RadarPowerup::Phase::Disabled);
    // With the radar over, the same tap is an ordinary find again.
    TapObject("key");
    EXPECT_EQ(SavedFinds(), Names{"key"});
}

}  // namespace
}  // namespace qm::testing
