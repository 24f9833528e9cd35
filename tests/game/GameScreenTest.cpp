// The game screen: tutorials on opening, the time played, the win flow, the buttons, and a
// stage that cannot be opened. Played on the small kitchen fixture through the screen stack.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <optional>

#include "data/Const.h"
#include "data/StageSaveData.h"
#include "data/StoryData.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkTemplates.h"
#include "framework/Manager.h"
#include "framework/SceneDefaultAnimation.h"
#include "game/CameraZoom.h"
#include "game/DarkenUIDuringPowerup.h"
#include "game/FloatingGetHintPrompt1.h"
#include "game/FindHiddenObjectRuler.h"
#include "game/GameFindController.h"
#include "game/GameFindTutorials.h"
#include "game/GameScenes.h"
#include "game/HiddenObject.h"
#include "game/StagePictureSetup.h"
#include "game/WantedHiddenObjectDisplay.h"
#include "menus/PopupController.h"
#include "menus/PopupScenes.h"
#include "services/Tutorial/TutorialLibrary.h"
#include "services/Tutorial/TutorialManager.h"
#include "tests/game/PlayFixture.h"

namespace qm::testing {

namespace {

// A stand-in for a screen another folder builds: notes what it was opened with.
class StubScreen : public Controller {
public:
    // Keeps a reference to the list, not a copy, so the list has to outlive the screen. The tests
    // pass the fixture's own opened_.
    StubScreen(std::string name, std::vector<std::pair<std::string, std::any>>& opened) : name_(std::move(name)), opened_(opened) {}
    std::string SceneName() const override { return name_; }
    // Each activation adds an entry with the data it was given, so tests can count openings and
    // cast the data back to its type.
    void OnActive(const std::any& data) override { opened_.emplace_back(name_, data); }

private:
    std::string name_;
    std::vector<std::pair<std::string, std::any>>& opened_;
};

}  // namespace

// Runs the real game scene through Manager, with neighbouring screens replaced by stubs where a
// test needs them. Open the screen with OpenScreen before using view_ or FindAll, and register
// stubs before the action that loads them.
class GameScreenTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // Manager's state is static, so screens from an earlier test could otherwise still be on
        // its stack.
        Manager::ResetForTests();
        RegisterFrameworkTemplates(engine());
        RegisterPopupScenes(engine());
        RegisterGameScenes(engine());
    }
    void TearDown() override {
        // Comes before the base tear-down, so Manager lets go of its screens before the fixture
        // beneath them is taken apart.
        Manager::ResetForTests();
        PlayTest::TearDown();
    }

    // Registers a minimal screen under the given name. A test that expects Setting, Shop, Win or
    // StageSelect to open has to call this first, because a name without a builder is not opened.
    void Stub(const std::string& name) {
        // The builder runs later, when the scene is loaded, so it keeps its own copy of the name.
        engine().scenes().RegisterBuilder(name, [this, name](engine::Scene&) {
            auto* root = engine::GameObject::Create(name);
            auto* controller = root->AddComponent<StubScreen>(name, opened_);
            auto* canvas = engine::GameObject::Create("Canvas", root);
            canvas->AddComponent<engine::RectTransform>();
            canvas->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
            auto* panel = engine::GameObject::Create("Panel", canvas);
            panel->AddComponent<engine::RectTransform>()->Stretch();
            panel->AddComponent<engine::Image>()->SetColor({0.2f, 0.3f, 0.4f, 1});
            auto* animation = panel->AddComponent<SceneDefaultAnimation>();
            // Controller and animation refer to each other, and both links are set by hand here.
            animation->SetController(controller);
            controller->Animation = animation;
        });
    }

    // Loads "GameFind" for the kitchen and runs until it is on screen.
    GameFindController& OpenScreen(bool tutorialsDone = true) {
        // Marks the tutorials as seen in advance, so ordinary tests start in plain play. Passing
        // false leaves the first-play tutorial to run.
        if (tutorialsDone) {
            TutorialLibrary library;
            GameFindTutorials::Load(library).MarkAllSeen();
        }
        Manager::Load(GameFindController::GAMEFIND_SCENE_NAME, GameFindSceneData(Stage()));
        // The controller can exist while its screen change is still under way, so both conditions
        // are awaited.
        EXPECT_TRUE(RunUntil([] { return GameFindController::instance() && !Manager::ScreenChangeUnderWay(); }));
        auto* screen = GameFindController::instance();
        // FindAll and the tests reach the picture, ruler and zoom through view_, so it has to be
        // the view of the screen just opened.
        view_ = screen->parts().view;
        // Taps reach the picture once the fade is over.
        RunSeconds(Manager::SceneFadeDuration() + 0.1);
        return *screen;
    }

    // Counts openings, not screens still on the stack: a screen that was closed again keeps its
    // entry.
    int Opened(const std::string& name) const {
        int n = 0;
        for (const auto& [scene, data] : opened_) n += scene == name;
        return n;
    }
    // Taps every object still unfound; a tap on the cup finds the hat drawn over it first.
    void FindAll() {
        // One round is not enough. In the first, the tap on cup finds hat, hat is then skipped as
        // found, and key and book follow; the second round finds cup.
        for (int round = 0; round < 2; ++round)
            for (const auto& object : objects_)
                if (!view_.picture->GetHiddenObject(object.name)->isFound()) TapObject(object.name);
    }

    std::vector<std::pair<std::string, std::any>> opened_;
};

// Checks PlanTutorials as a plain function, without a screen. The seen flags stand in the order
// zoom, radar, scanner, freeHint, and each row sets one more than the row before. The plan starts
// the first tutorial not yet seen: with zoom and radar seen, it starts Scanner. In these rows the
// plan's own two flags equal the first two seen flags.
TEST(TutorialPlanTest, EachPlayIntroducesOneTutorialInTurn) {
    using Start = TutorialPlan::Start;
    struct Case {
        TutorialsSeen seen;
        TutorialPlan plan;
    };
    const Case cases[] = {
        {{false, false, false, false}, {false, false, Start::FirstPlay}},
        {{true, false, false, false}, {true, false, Start::Radar}},
        {{true, true, false, false}, {true, true, Start::Scanner}},
        {{true, true, true, false}, {true, true, Start::FreeHint}},
        {{true, true, true, true}, {true, true, Start::None}},
    };
    for (const auto& c : cases) {
        const TutorialPlan plan = PlanTutorials(c.seen);
        EXPECT_EQ(plan, c.plan) << c.seen.zoom << c.seen.radar << c.seen.scanner << c.seen.freeHint;
    }
}

TEST_F(GameScreenTest, TheFirstPlayZoomsDragsAndFindsThenGetsAFreeHint) {
    auto& screen = OpenScreen(false);
    EXPECT_TRUE(screen.IsShowingTutorial());
    EXPECT_FALSE(screen.parts().radarButton->gameObject().activeSelf());
    const int hints = User::GetItemOwnedAmount(Const::itemHintId);
    screen.OnSettingBtn();
    EXPECT_FALSE(screen.paused()) << "settings stay closed during the first-play tutorial";

    // Spreading two fingers zooms in.
    PointerDown(450, 900, 1);
    PointerDown(630, 900, 2);
    RunFrames(1);
    // The fingers start 180 pixels apart and each moves 20 outwards per step, so after five steps
    // they are at 350 and 730, 380 apart.
    for (int step = 1; step <= 5; ++step) {
        PointerMove(450.f - 20 * step, 900, 1);
        PointerMove(630.f + 20 * step, 900, 2);
        RunFrames(1);
    }
    PointerUp(350, 900, 1);
    PointerUp(730, 900, 2);
    RunFrames(2);
    // Zoom gets smaller as the picture comes closer, so zooming in shows as a value below ZoomMax.
    EXPECT_LT(view_.zoom->Zoom, view_.zoom->ZoomMax);
    const auto& t = screen.tutorials();
    EXPECT_TRUE(TutorialManager::HasSeenTutorial(*t.zoom));
    RunSeconds(1.2);
    Tap(100, 100);  // the first finger-up after a second ends the drag tutorial
    RunFrames(2);
    EXPECT_TRUE(TutorialManager::HasSeenTutorial(*t.drag));
    // This find completes the last of the three first-play tutorials. The hint checked below
    // follows from it by itself, as nothing in the test asks for one.
    TapObject("key");
    RunFrames(2);
    EXPECT_TRUE(TutorialManager::HasSeenTutorial(*t.wantedObj));
    EXPECT_FALSE(screen.IsShowingTutorial());
    ASSERT_NE(view_.ruler->currentHintingItem(), nullptr);
    EXPECT_EQ(view_.ruler->currentHintingItem()->ObjData().sprite_name, "cup") << "first still wanted";
    EXPECT_EQ(User::GetItemOwnedAmount(Const::itemHintId), hints) << "the tutorial's hint is free";
}

TEST_F(GameScreenTest, TimePlayedCountsTenthsAndStandsStillWhilePausedOrFrozen) {
    Stub("Setting");
    auto& screen = OpenScreen();
    // The clock may have moved on while the screen opened, so elapsed time is measured from this
    // value and not from zero.
    const double opened = screen.timePlayed();
    RunSeconds(12.3);
    // With time counted in tenths, a tolerance of 0.051 accepts 12.3 and rejects its neighbours
    // 12.2 and 12.4.
    EXPECT_NEAR(screen.timePlayed() - opened, 12.3, 0.051);
    EXPECT_DOUBLE_EQ(User::GetStageSave(Stage()).timePlayed, screen.timePlayed());

    screen.OnSettingBtn();
    EXPECT_TRUE(screen.paused());
    const double atPause = screen.timePlayed();
    RunSeconds(3);
    EXPECT_DOUBLE_EQ(screen.timePlayed(), atPause) << "settings open";
    EXPECT_EQ(Opened("Setting"), 1);
    // Closing the settings is what lifts the pause. The clock is not read again until the screen
    // change is over too.
    Manager::Close();
    ASSERT_TRUE(RunUntil([&] { return !screen.paused() && !Manager::ScreenChangeUnderWay(); }));

    const double beforeAd = screen.timePlayed();
    world().time().SetTimeScale(0);  // a full-screen ad freezes game time
    // Frames go on running at time scale 0, so this shows that the clock follows game time and not
    // the number of frames.
    RunSeconds(2);
    EXPECT_DOUBLE_EQ(screen.timePlayed(), beforeAd) << "game time frozen";
    world().time().SetTimeScale(1);
    RunSeconds(1);
    EXPECT_NEAR(screen.timePlayed(), beforeAd + 1, 0.051);
}

TEST_F(GameScreenTest, TheWinAddsWinOnceAboutASecondLaterAndLogsItsEvents) {
    Stub("Win");
    auto& screen = OpenScreen();
    FindAll();
    // The state turns to Win only when the effects of the last find have ended, and the Win screen
    // follows later still. The test separates the two moments: nothing is open at the change of
    // state or 0.5 s after it.
    ASSERT_TRUE(RunUntil([&] { return screen.gameState() == GameFindController::GameState::Win; }, 600));
    EXPECT_EQ(Opened("Win"), 0) << "not at once";
    RunSeconds(0.5);
    EXPECT_EQ(Opened("Win"), 0);
    ASSERT_TRUE(RunUntil([&] { return Opened("Win") == 1; }, 60));
    // The pointer form of any_cast gives null for another type, so wrong data fails the next check
    // instead of throwing.
    const auto* stage = std::any_cast<StageData>(&opened_.back().second);
    ASSERT_NE(stage, nullptr) << "Win gets the completed stage";
    EXPECT_EQ(stage->GetLogKey(), "1_1");

    // A second win report is ignored.
    view_.ruler->CheckWinCondition();
    RunSeconds(2);
    EXPECT_EQ(Opened("Win"), 1);
    const auto wins = Records("event", "Game_Win");
    // Stops the test here on a wrong count, because the lines below index the first record.
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_EQ(wins[0]["params"]["stage_number"], "1_1");
    EXPECT_TRUE(wins[0]["params"].contains("time_sec"));
    // A win is logged under two names, one general with the stage as a parameter and one that
    // carries the stage in the name itself.
    EXPECT_EQ(Records("event", "Game_Win_1_1").size(), 1u);
    EXPECT_EQ(Records("event", "Game_Show").size(), 1u);
    EXPECT_TRUE(log_.Contains("GameFind: stage 1_1 won"));
    EXPECT_TRUE(User::GetStageSave(Stage()).foundHiddenObjects.empty()) << "emptied for the next play";
}

TEST_F(GameScreenTest, AStageWhoseObjectsWereAllFoundBeforeWinsOnOpening) {
    Stub("Win");
    // Saved before the screen opens, so the win is raised while the stage is being opened. The
    // state is already Win when OpenScreen returns, and only the Win screen is still to come.
    for (const auto& object : DefaultObjects()) User::GetStageSave(Stage()).AddToFoundHiddenObjects(object.name);
    User::Save();
    auto& screen = OpenScreen();
    EXPECT_EQ(screen.gameState(), GameFindController::GameState::Win);
    ASSERT_TRUE(RunUntil([&] { return Opened("Win") == 1; }, 120));
}

TEST_F(GameScreenTest, ButtonsSpendOnlyWhatTheyUse) {
    Stub("Shop");
    auto& screen = OpenScreen();
    struct Case {
        const char* what;
        int item;
        int owned;
        bool findAllFirst;
        int ownedAfter;
    };
    // Radar: armed, spent only by a picture tap. Hint: spent when shown. Scanner with nothing
    // left to find (all found, win pending): kept.
    User::AddItemById(Const::itemRadarId, 1 - User::GetItemOwnedAmount(Const::itemRadarId));
    screen.OnPowerupButton(Const::itemRadarId);
    EXPECT_TRUE(view_.ruler->IsUsingPowerup());
    EXPECT_EQ(User::GetItemOwnedAmount(Const::itemRadarId), 1);
    TapObject("key");
    EXPECT_EQ(User::GetItemOwnedAmount(Const::itemRadarId), 0);
    ASSERT_TRUE(RunUntil([&] { return !view_.ruler->isScanning(); }, 600));

    // The hint bubble with no hints opens the shop and shows nothing.
    User::AddHint(-User::GetItemOwnedAmount(Const::itemHintId));
    screen.OnWantedItemClick(view_.picture->GetHiddenObject("cup")->ObjData());
    ASSERT_TRUE(RunUntil([&] { return Opened("Shop") == 1; }, 120));
    EXPECT_TRUE(screen.paused());
    EXPECT_EQ(view_.ruler->currentHintingItem(), nullptr);
    EXPECT_EQ(Records("event", "Game_WantedObjHintBubble_ShowShop").size(), 1u);
    // The shop has paused the screen, so it is closed and play resumed before the buttons are
    // pressed again.
    Manager::Close();
    ASSERT_TRUE(RunUntil([&] { return !screen.paused() && !Manager::ScreenChangeUnderWay(); }));

    // Two hints, so that the refused second press can be told from one that had nothing left to
    // spend.
    User::AddHint(2);
    screen.OnPowerupButton(Const::itemHintId);
    EXPECT_EQ(User::GetItemOwnedAmount(Const::itemHintId), 1);
    screen.OnPowerupButton(Const::itemHintId);
    EXPECT_EQ(User::GetItemOwnedAmount(Const::itemHintId), 1) << "refused while a hint shows: nothing spent";
}

// Three wrong taps since the last find bring the hint prompt; a find starts the count again.
TEST_F(GameScreenTest, TheHintPromptComesAfterThreeWrongTapsSinceTheLastFind) {
    auto& screen = OpenScreen();
    auto* prompt = screen.parts().floatingGetHintPrompt;
    // Taps made during the cooldown are dropped and would not count, so each wrong tap waits out
    // the 1.5 s of the mark with a little to spare.
    auto wrongTap = [this] {
        TapWorld(1.5f, 1.2f);  // the picture, no object
        RunSeconds(1.6);       // the mark's cooldown
    };
    wrongTap();
    wrongTap();
    // The find sets the count back from 2 to 0. After the next two wrong taps there have been four
    // in all but only two since the find, so the prompt stays away until the fifth.
    TapObject("key");
    RunFrames(2);
    wrongTap();
    wrongTap();
    EXPECT_FALSE(prompt->isShowing()) << "two wrong taps, a find, two wrong taps";
    EXPECT_FALSE(screen.parts().floatingHintButton->gameObject().activeSelf());
    wrongTap();
    EXPECT_TRUE(prompt->isShowing());
    EXPECT_TRUE(screen.parts().floatingHintButton->gameObject().activeSelf());
    EXPECT_EQ(Records("event", "Game_HintPromptBtnShow").size(), 1u);
    // The wait is taken from the prompt's own stayTime, so the test follows that value if it is
    // changed. Once the prompt has gone, its count must be 0 again.
    RunSeconds(prompt->stayTime + 0.2);
    EXPECT_FALSE(prompt->isShowing()) << "gone after its stay";
    EXPECT_EQ(prompt->wrongCount(), 0);
}

// While a powerup runs the interface is darkened, one queued command a frame; its end gives
// every image its own colour back.
TEST_F(GameScreenTest, APowerupDarkensTheInterfaceUntilItEnds) {
    auto& screen = OpenScreen();
    auto* shop = screen.parts().shopButton->GetComponent<engine::Image>();
    const engine::Color own = shop->color();
    User::AddItemById(Const::itemRadarId, 1);
    screen.OnPowerupButton(Const::itemRadarId);
    auto* entry = view_.ruler->GetWantedEntry("cup")->icon();
    // Read after the button press but before a frame has run. The darkening is queued, so this is
    // still the entry's own colour.
    const engine::Color entryOwn = entry->color();
    RunFrames(1);
    EXPECT_TRUE(screen.parts().coverUIDuringPowerup->darkened());
    EXPECT_LT(shop->color().r, own.r);
    EXPECT_LT(entry->color().r, entryOwn.r) << "the wanted strip's entries too";
    TapObject("book");  // fires the radar
    ASSERT_TRUE(RunUntil([&] { return !view_.ruler->isScanning(); }, 600));
    // One more frame for the queued command that gives the colours back. Alpha is compared below
    // as well as red, so a shade left half transparent would fail.
    RunFrames(1);
    EXPECT_FALSE(screen.parts().coverUIDuringPowerup->darkened());
    EXPECT_EQ(shop->color().r, own.r);
    EXPECT_EQ(shop->color().a, own.a);
}

TEST_F(GameScreenTest, TheScannerIsKeptWhenNothingIsLeftToFind) {
    auto& screen = OpenScreen();
    FindAll();
    // Brings the amount to exactly 2 after the finds, so a scanner spent on an empty wanted list
    // would show as 1.
    User::AddItemById(Const::itemScannerId, 2 - User::GetItemOwnedAmount(Const::itemScannerId));
    screen.OnPowerupButton(Const::itemScannerId);
    EXPECT_EQ(User::GetItemOwnedAmount(Const::itemScannerId), 2);
}

TEST_F(GameScreenTest, AScreenThatIsNotBuiltIsLoggedAndThePlayGoesOn) {
    auto& screen = OpenScreen();
    // No stub is registered in this test, so neither screen has a builder. The pause must not be
    // set, or play would stand still behind a screen that never came.
    screen.OnSettingBtn();
    EXPECT_FALSE(screen.paused());
    EXPECT_TRUE(log_.Contains("there is no \"Setting\" screen"));
    screen.OnShopBtn();
    // Gives a late pause time to appear before the check.
    RunSeconds(1);
    EXPECT_FALSE(screen.paused());
}

TEST_F(GameScreenTest, AStageThatCannotBeOpenedSaysSoAndReturnsToItsStories) {
    Stub("StageSelect");
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"damaged picture data", [this] { WriteAsset("StageData/kitchen_Data.json", "{\"hiddenObjects\": [tru"); }},
        {"missing picture data", [this] { std::filesystem::remove(AssetPath("StageData/kitchen_Data.json")); }},
        {"missing atlas page", [this] { std::filesystem::remove(AssetPath("StageImages/AtlasStory_1_0.bmp")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts from an intact stage and empty stores, so that only its own damage
        // counts.
        WriteStage(DefaultObjects());
        ResetStores();
        opened_.clear();
        // Has to come after WriteStage, which would otherwise put the damaged or removed file
        // back.
        c.damage();
        Manager::Load(GameFindController::GAMEFIND_SCENE_NAME, GameFindSceneData(Stage()));
        // Waits for the error popup: the cast gives null as long as the top controller is anything
        // else.
        ASSERT_TRUE(RunUntil([] {
            auto* top = dynamic_cast<PopupController*>(Manager::TopController());
            return top && !Manager::ScreenChangeUnderWay();
        }));
        // Not null here, because the condition above has just held and no frame has run since.
        auto* popup = dynamic_cast<PopupController*>(Manager::TopController());
        popup->OnOkButton();
        ASSERT_TRUE(RunUntil([&] { return Opened("StageSelect") == 1; }, 300));
        // The way back leads to the story that the stage belongs to, here id 1 for stage 1_1, and
        // not to a general start screen.
        const auto* story = std::any_cast<StoryData>(&opened_.back().second);
        ASSERT_NE(story, nullptr);
        EXPECT_EQ(story->id, 1);
        // A stage that failed to open must leave no sign of a finished play, neither the completed
        // flag nor a win event.
        EXPECT_FALSE(User::GetStageSave(Stage()).isCompleted);
        EXPECT_TRUE(Records("event", "Game_Win").empty());
        // Twice the fade time and a margin, so the return to StageSelect is over before the next
        // round loads the game scene.
        RunSeconds(Manager::SceneFadeDuration() * 2 + 0.5);
    }
}

}  // namespace qm::testing
