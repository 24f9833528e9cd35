/*
 * Builds the world the popup tests run in: a manager reset for each test, the framework and popup
 * scenes, and a full screen "Base" made in code. Registration comes before the load, since the
 * manager finds a scene by its registered name. Settled is the common condition that the waiting
 * helpers build on.
 */
#include "tests/menus/PopupFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkTemplates.h"
#include "framework/ManagerObject.h"
#include "framework/SceneDefaultAnimation.h"
#include "menus/PopupScenes.h"

namespace qm::testing {

void PopupTest::SetUp() {
    HeadlessTest::SetUp();
    Manager::ResetForTests();
    RegisterFrameworkTemplates(engine());
    RegisterPopupScenes(engine());
    engine().scenes().RegisterBuilder("Base", [this](engine::Scene&) {
        auto* root = engine::GameObject::Create("Base");
        auto* controller = root->AddComponent<BaseController>(journal_);
        auto* canvas = engine::GameObject::Create("Canvas", root);
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>()->SetRenderMode(
            engine::RenderMode::ScreenSpaceCamera);
        auto* panel = engine::GameObject::Create("Panel", canvas);
        panel->AddComponent<engine::RectTransform>()->Stretch();
        panel->AddComponent<engine::Image>()->SetColor({0.2f, 0.3f, 0.4f, 1});
        auto* animation = panel->AddComponent<SceneDefaultAnimation>();
        // Controller and animation must know each other, so the link is set in both directions.
        animation->SetController(controller);
        controller->Animation = animation;
    });
    Manager::Load("Base");
    ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::MainController(); }));
}

void PopupTest::TearDown() {
    // The manager is reset while the engine still exists, before the base class tears it down.
    Manager::ResetForTests();
    HeadlessTest::TearDown();
}

bool PopupTest::Settled() {
    // At rest means that the manager object exists, its shield is down and no scene load is
    // pending.
    ManagerObject* object = Manager::Object();
    return object && object->GetState() == ManagerObject::State::SHIELD_OFF &&
           engine().scenes().PendingCount() == 0;
}

void PopupTest::TapOn(const engine::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject().activeInHierarchy()) << button->gameObject().name();
    const engine::Vec2 at =
        button->gameObject().GetComponent<engine::RectTransform>()->ScreenCenterTopLeft();
    Tap(at.x, at.y);
}

bool PopupTest::RunUntilStack(int count) {
    return RunUntil([&] { return Settled() && Manager::stackCount() == count; });
}

}  // namespace qm::testing
