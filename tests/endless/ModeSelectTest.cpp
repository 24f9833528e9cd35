#include <gtest/gtest.h>

#include <any>
#include <string>

#include "endless/EndlessScenes.h"
#include "endless/MiniGameController.h"
#include "endless/ModeSelectController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkTemplates.h"
#include "framework/Manager.h"
#include "tests/support/HeadlessTest.h"

namespace qm {
namespace {

// A full screen standing in for the story and stage lists.
class ListScreen : public Controller {
public:
    explicit ListScreen(std::string name) : name_(std::move(name)) {}
    std::string SceneName() const override { return name_; }

private:
    std::string name_;
};

class ModeSelectTest : public engine::testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Manager is reached through static calls, so it is reset here and again in TearDown to
        // keep one test's screens out of the next.
        Manager::ResetForTests();
        RegisterFrameworkTemplates(engine());
        RegisterEndlessScenes(engine());
        // The builder runs later, when the scene is loaded, so it must capture name by value: the
        // loop variable is gone by then.
        for (const char* name : {ModeSelectController::STORY_SELECT, ModeSelectController::STAGE_SELECT})
            engine().scenes().RegisterBuilder(name, [name](engine::Scene&) {
                auto* root = engine::GameObject::Create(name);
                root->AddComponent<ListScreen>(name);
                auto* canvas = engine::GameObject::Create("Canvas", root);
                canvas->AddComponent<engine::RectTransform>();
                canvas->AddComponent<engine::Canvas>();
            });
    }
    void TearDown() override {
        Manager::ResetForTests();
        HeadlessTest::TearDown();
    }

    // Gives an empty string while there is no main controller, so the waiting conditions can poll
    // it in the middle of a load.
    static std::string Current() {
        Controller* c = Manager::MainController();
        return c ? c->SceneName() : "";
    }
    // Waits for both the new controller and the end of the shield. A failed ASSERT returns from
    // this helper only, not from the calling test, so callers still check what they get.
    void LoadAndSettle(const std::string& name, std::any data = {}) {
        Manager::Load(name, std::move(data));
        ASSERT_TRUE(RunUntil([&] { return Current() == name && !Manager::IsActiveShield(); }, 600)) << name;
        RunFrames(5);
    }
    // Null when the main controller is of another type, which the tests assert against before
    // using it.
    ModeSelectController* OpenModeSelect(std::any data = {}) {
        LoadAndSettle(ModeSelectController::MODESELECT_SCENE_NAME, std::move(data));
        return dynamic_cast<ModeSelectController*>(Manager::MainController());
    }
    // A missing object and a missing text both give an empty string, so a wrong path shows up as a
    // failed comparison instead of a crash.
    static std::string TextOf(const Controller& screen, const std::string& path) {
        if (auto* found = screen.gameObject().Find(path))
            if (auto* text = found->GetComponentInChildren<engine::Text>(true)) return text->text();
        return "";
    }
};

TEST_F(ModeSelectTest, TheBackKeyReturnsToTheListThatOpenedIt) {
    struct Case {
        const char* label;
        const char* opener;  // loaded first, then it opens mode select with itself as data
        bool passController;
        const char* expectBack;
    };
    const Case cases[] = {
        {"from the stage list", ModeSelectController::STAGE_SELECT, false, ModeSelectController::STAGE_SELECT},
        {"from the story list", ModeSelectController::STORY_SELECT, false, ModeSelectController::STORY_SELECT},
        // The list is unloaded before mode select is active: its pointer must never be read.
        {"with the stage list's gone controller", ModeSelectController::STAGE_SELECT, true,
         ModeSelectController::STORY_SELECT},
        {"any other way", nullptr, false, ModeSelectController::STORY_SELECT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::any data;
        if (c.opener) {
            LoadAndSettle(c.opener);
            // std::any keeps the exact type it is given: a Controller pointer here, and below a
            // real std::string, because a bare const char* could not be read back as a string.
            if (c.passController) data = Manager::MainController();
            else data = std::string(c.opener);
        }
        ModeSelectController* modes = OpenModeSelect(data);
        ASSERT_NE(modes, nullptr);
        modes->OnKeyBack();
        ASSERT_TRUE(RunUntil([&] { return Current() == c.expectBack; }, 600));
        // The wait above ends as soon as the name matches, without looking at the shield, so more
        // frames run before the next case loads.
        RunFrames(30);
    }
}

TEST_F(ModeSelectTest, OnlyTheFirstPageStartsTheRun) {
    ModeSelectController* modes = OpenModeSelect();
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->numberPage(), 2);
    modes->PageChange(1);
    EXPECT_EQ(TextOf(*modes, "Canvas/SafeArea/Header/ModeName"), "Normal mode");
    EXPECT_EQ(TextOf(*modes, "Canvas/SafeArea/Endless"), "Coming soon");
    modes->ClickLetFind();
    // Leaves time for a wrongly started load to show; checking at once would pass even if the
    // click had begun one.
    RunSeconds(2);
    EXPECT_EQ(Current(), ModeSelectController::MODESELECT_SCENE_NAME);
    // Going back to the first page shows that the texts and the start button follow the current
    // page, not the first change.
    modes->PageChange(0);
    EXPECT_EQ(TextOf(*modes, "Canvas/SafeArea/Header/ModeName"), "Christmas mode");
    EXPECT_EQ(TextOf(*modes, "Canvas/SafeArea/Endless"), "Ror'u Rozi");
    modes->ClickLetFind();
    EXPECT_TRUE(RunUntil([] { return Current() == MiniGameController::MINIGAME_SCENE_NAME; }, 600));
}

}  // namespace
}  // namespace qm
