/*
 * Runs the leaderboard screen in the engine with packed names and sprites, and drives it by taps
 * at screen positions. The static Manager stacks it over a plain base screen, so the stack count
 * tells what is open: 1 for the base, 2 with the board, 3 with a gift notice on top. Tests set the
 * score before opening the board, wait until the scenes have settled, then compare the shown texts
 * and sprites with the data in EndlessLeaderBoard and User. Both ends of a test reset the static
 * state.
 */
#include "endless/EndlessLeaderBoardControl.h"

#include <gtest/gtest.h>

#include "data/User.h"
#include "endless/EndlessLeaderBoard.h"
#include "endless/EndlessLeaderBoardEditProfile.h"
#include "endless/EndlessLeaderBoardElement.h"
#include "endless/EndlessLeaderBoardProfile.h"
#include "endless/EndlessLeaderBoardScene.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkTemplates.h"
#include "framework/ManagerObject.h"
#include "framework/SceneDefaultAnimation.h"
#include "menus/PopupScenes.h"
#include "menus/ReceiveItemPopupController.h"
#include "tests/data/DataFixture.h"

namespace qm {
namespace {

// Gives the manager a bottom screen with no behaviour of its own, which the board can be opened
// over and closed back to.
class BaseScreen : public Controller {
public:
    std::string SceneName() const override { return "Base"; }
};

// The leaderboard screen over a plain full screen, with the bot names and the leaderboard
// atlas packed.
class EndlessLeaderBoardControlTest : public testing::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        WriteAsset(EndlessLeaderBoard::PATH_BOT_NAME, "Ann,Bo,Cy,Dee,Eli,Fay,Gus,Hal,Ivy,Jo,Kai");
        std::vector<std::string> sprites{"Medal_1", "Medal_2", "Medal_3", "Medal_unrank", "Reward_unrank_profile"};
        for (int i = 0; i <= 6; ++i) sprites.push_back("avatar_" + std::to_string(i));
        for (int i = 1; i <= 3; ++i) {
            sprites.push_back("Reward_" + std::to_string(i) + "_Opened");
            sprites.push_back("Reward_" + std::to_string(i) + "_UnOpened");
        }
        WriteAtlas(EndlessLeaderBoard::ATLAS_PATH, sprites);
        // Reset after the assets are written, so the board's first use in a test finds the packed
        // names and atlas.
        EndlessLeaderBoard::ResetForTests();
        EndlessLeaderBoard::SetClock([] { return *LocalDateTime::From(2026, 12, 19, 12); });
        Manager::ResetForTests();
        RegisterFrameworkTemplates(engine());
        RegisterPopupScenes(engine());
        RegisterEndlessLeaderBoardScene(engine());
        // Builds the least a screen has here: a controller, a canvas and a full-size panel whose
        // animation is linked to the controller in both directions.
        engine().scenes().RegisterBuilder("Base", [](engine::Scene&) {
            auto* root = engine::GameObject::Create("Base");
            auto* controller = root->AddComponent<BaseScreen>();
            auto* canvas = engine::GameObject::Create("Canvas", root);
            canvas->AddComponent<engine::RectTransform>();
            canvas->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
            auto* panel = engine::GameObject::Create("Panel", canvas);
            panel->AddComponent<engine::RectTransform>()->Stretch();
            panel->AddComponent<engine::Image>();
            auto* animation = panel->AddComponent<SceneDefaultAnimation>();
            animation->SetController(controller);
            controller->Animation = animation;
        });
        Manager::Load("Base");
        // The board may be opened only once the base screen is up and settled, so a failure here
        // stops the test early.
        ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::MainController(); }));
    }
    void TearDown() override {
        // The static holders let go of their state before the base fixture is taken down, the
        // reverse of SetUp.
        Manager::ResetForTests();
        EndlessLeaderBoard::ResetForTests();
        DataTest::TearDown();
    }
    // True when the manager's shield is off and no scene is waiting to load. Taps and stack counts
    // are checked after this, as a screen still moving in could give a wrong position or count.
    bool Settled() {
        ManagerObject* object = Manager::Object();
        return object && object->GetState() == ManagerObject::State::SHIELD_OFF &&
               engine().scenes().PendingCount() == 0;
    }
    bool RunUntilStack(int count) {
        return RunUntil([&] { return Settled() && Manager::stackCount() == count; });
    }
    // Opens the board and runs until it and any gift notice over it are shown.
    EndlessLeaderBoardControl* OpenBoard() {
        Manager::Add(EndlessLeaderBoardControl::LEADERBOARD_SCENE_NAME);
        EXPECT_TRUE(RunUntil([&] {
            // The board is caught as soon as it is on top. A gift notice may cover it soon after,
            // and the top controller would then no longer be the board.
            board_ = dynamic_cast<EndlessLeaderBoardControl*>(Manager::TopController());
            return board_.get() != nullptr;
        }));
        // Leaves time for a notice to be requested; otherwise the wait below could end in the gap
        // between the board and its notice.
        RunFrames(10);
        EXPECT_TRUE(RunUntil([&] { return Settled(); }));
        return board_.get();
    }
    // Searches depth first and returns the first active object of that name. Hidden ones are
    // passed over, so a closed editor or panel cannot be tapped by mistake.
    static engine::GameObject* Find(engine::GameObject& root, const std::string& name) {
        if (root.name() == name && root.activeInHierarchy()) return &root;
        for (const auto& child : root.children())
            if (auto* found = Find(*child, name)) return found;
        return nullptr;
    }
    // Taps the centre of the named object of the top screen, as a finger would.
    void TapOn(const std::string& name) {
        // The search is limited to the top screen: while a notice is open, names on the board
        // beneath are not found.
        Controller* top = Manager::TopController();
        ASSERT_NE(top, nullptr);
        engine::GameObject* object = Find(top->gameObject(), name);
        ASSERT_NE(object, nullptr) << name;
        const engine::Vec2 at = object->GetComponent<engine::RectTransform>()->ScreenCenterTopLeft();
        Tap(at.x, at.y);
        RunFrames(3);
    }
    // The path starts below the board's root. Null is returned when the board is not open, the
    // path does not exist or the object has no text.
    engine::Text* TextOf(const std::string& path) {
        engine::GameObject* object = board_ ? board_->gameObject().Find(path) : nullptr;
        return object ? object->GetComponent<engine::Text>() : nullptr;
    }

    engine::Ref<EndlessLeaderBoardControl> board_;
};

TEST_F(EndlessLeaderBoardControlTest, TheBoardListsTheTopTenWithThePlayersRowAndProfile) {
    EndlessLeaderBoard::SetHightScore(1200);
    ASSERT_NE(OpenBoard(), nullptr);
    EXPECT_EQ(Manager::stackCount(), 2) << "rank 4 has no gift";
    engine::GameObject* list = board_->gameObject().Find("Canvas/Fit/Panel/Body/List");
    ASSERT_NE(list, nullptr);
    // The player takes one of the ten rows, so nine others are listed.
    ASSERT_EQ(list->children().size(), 10u);
    std::vector<std::string> names;
    int playerRows = 0;
    for (const auto& row : list->children()) {
        auto* element = row->GetComponent<EndlessLeaderBoardElement>();
        names.push_back(row->Find("Name")->GetComponent<engine::Text>()->text());
        if (element->isPlayer()) {
            ++playerRows;
            EXPECT_EQ(element->ranking(), 4);
            EXPECT_EQ(row->Find("Rank")->GetComponent<engine::Text>()->text(), "4");
            EXPECT_FALSE(row->Find("Reward")->activeSelf()) << "no gift box below the top three";
        }
    }
    EXPECT_EQ(playerRows, 1);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"Ann", "Bo", "Cy", "You"}));
    // The top three show a medal in place of the number, so the rank text is empty there.
    EXPECT_EQ(list->children()[0]->Find("Rank")->GetComponent<engine::Text>()->text(), "");
    EXPECT_EQ(list->children()[0]->Find("Medal")->GetComponent<engine::Image>()->sprite()->name, "Medal_1");
    EXPECT_EQ(TextOf("Canvas/Fit/Panel/Body/Profile/RankBox/Rank")->text(), "4");
    EXPECT_EQ(TextOf("Canvas/Fit/Panel/Body/Profile/Score")->text(), "1200");

    TapOn("Close");
    EXPECT_TRUE(RunUntilStack(1));
}

TEST_F(EndlessLeaderBoardControlTest, AnUnrankedPlayerSeesUnrankOnTwoLines) {
    // No score has been set, which leaves the player unranked: the profile shows that, and the
    // list has no row for the player.
    ASSERT_NE(OpenBoard(), nullptr);
    EXPECT_EQ(TextOf("Canvas/Fit/Panel/Body/Profile/RankBox/Rank")->text(), "Un\nrank");
    auto* profileReward = board_->gameObject().Find("Canvas/Fit/Panel/Body/Profile/Reward")->GetComponent<engine::Image>();
    EXPECT_EQ(profileReward->sprite()->name, "Reward_unrank_profile");
    bool playerListed = false;
    for (const auto& row : board_->gameObject().Find("Canvas/Fit/Panel/Body/List")->children())
        playerListed |= row->GetComponent<EndlessLeaderBoardElement>()->isPlayer();
    EXPECT_FALSE(playerListed) << "rank 11 is not in the top ten";
}

TEST_F(EndlessLeaderBoardControlTest, TheRankGiftIsOfferedOnOpeningAndPaidOnceThroughItsNotice) {
    EndlessLeaderBoard::SetHightScore(3000);  // rank 2
    // Taken before opening, so the gift is measured as a difference and does not depend on the
    // default number of hints.
    const int hints = User::GetItemOwnedAmount(1);
    ASSERT_NE(OpenBoard(), nullptr);
    ASSERT_EQ(Manager::stackCount(), 3);
    auto* notice = dynamic_cast<ReceiveItemPopupController*>(Manager::TopController());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text()->text(), "x10");
    // The notice is the top screen, so this tap lands on its button; afterwards the base and the
    // board remain.
    TapOn("OkButton");
    EXPECT_TRUE(RunUntilStack(2));
    RunFrames(5);
    EXPECT_EQ(User::GetItemOwnedAmount(1), hints + 10);
    // The claimed rank is recorded, and both the player's row and the profile must change to the
    // opened box while the board stays open.
    EXPECT_EQ(EndlessLeaderBoard::ClaimedReward(), std::vector<int>{2});
    EXPECT_EQ(board_->playerRow()->gameObject().Find("Reward")->GetComponent<engine::Image>()->sprite()->name,
              "Reward_2_Opened");
    EXPECT_EQ(board_->gameObject().Find("Canvas/Fit/Panel/Body/Profile/Reward")->GetComponent<engine::Image>()->sprite()->name,
              "Reward_2_Opened");

    TapOn("Close");
    ASSERT_TRUE(RunUntilStack(1));
    // Opening again at the same rank goes through the same check, but rank 2 is already among the
    // claimed ones, so no notice is stacked and the hint count stays.
    ASSERT_NE(OpenBoard(), nullptr);
    EXPECT_EQ(Manager::stackCount(), 2) << "the same rank offers nothing a second time";
    EXPECT_EQ(User::GetItemOwnedAmount(1), hints + 10);
}

TEST_F(EndlessLeaderBoardControlTest, TheEditorRefusesABadNameAndStoresANewNameAndAvatar) {
    EndlessLeaderBoard::SetHightScore(1200);
    ASSERT_NE(OpenBoard(), nullptr);
    TapOn("EditProfile");
    auto* edit = board_->gameObject().GetComponentInChildren<EndlessLeaderBoardEditProfile>();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->gameObject().activeInHierarchy());
    auto* field = edit->gameObject().GetComponentInChildren<engine::InputField>();
    EXPECT_EQ(field->text(), "You");
    // A name of 16 characters, an empty one and one of blanks are refused.
    for (const char* bad : {"ANameOfSixteen!!", "", "   "}) {
        field->SetText(bad);
        // The event is raised by hand, as leaving the field would do. Its handler puts the current
        // name back, so each bad text starts again from You.
        field->onEndEdit.Invoke(field->text());
        EXPECT_EQ(field->text(), "You") << bad;
    }
    field->SetText("Nia");
    TapOn("Avatar_3");
    // The tapped avatar is held by the editor as currentAvaID; the stored player is compared after
    // Ok has closed the editor.
    EXPECT_EQ(edit->currentAvaID(), 3);
    TapOn("Ok");
    EXPECT_FALSE(edit->gameObject().activeInHierarchy());
    EXPECT_EQ(EndlessLeaderBoard::PlayerInstance().name, "Nia");
    EXPECT_EQ(EndlessLeaderBoard::PlayerInstance().avatarID, 3);
    // The profile and the player's row must show the new values at once, without the board being
    // opened again.
    EXPECT_EQ(TextOf("Canvas/Fit/Panel/Body/Profile/Name")->text(), "Nia");
    EXPECT_EQ(board_->playerRow()->gameObject().Find("Name")->GetComponent<engine::Text>()->text(), "Nia");
    EXPECT_EQ(board_->playerRow()->gameObject().Find("Avatar")->GetComponent<engine::Image>()->sprite()->name,
              "avatar_3");
}

}  // namespace
}  // namespace qm
