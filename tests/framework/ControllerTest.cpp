/*
 * Checks what the manager does to canvases, cameras and the event system as screens are loaded,
 * stacked and replaced, and when it is first used. Screens come from named scenes, some registered
 * here with a builder that makes the objects by hand. LoadAndSettle puts up a main screen and
 * AddAndSettle stacks one on top, after which the tests inspect the controllers that Manager
 * returns. The manager object is made on the first Manager call, so anything that must exist or be
 * missing at start-up has to be arranged before that call.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/storage/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/CameraDestroyer.h"
#include "framework/DontChangeCanvasCamera.h"
#include "tests/framework/FrameworkFixture.h"

namespace qm::testing {
namespace {

// The main screen gets order 0 and no shield, while the screen stacked on it gets order 1 and a
// shield.
TEST_F(FrameworkTest, OnlyStackedScreensGetADimmingShieldBehindTheirContent) {
    LoadAndSettle("A");
    Controller* full = Manager::MainController();
    EXPECT_EQ(full->Canvas()->sortingOrder(), 0);
    EXPECT_EQ(full->shield(), nullptr);
    EXPECT_EQ(full->Canvas()->worldCamera(), Manager::Object()->UICamera());

    AddAndSettle("P");
    Controller* popup = Manager::TopController();
    engine::Canvas* canvas = popup->Canvas();
    EXPECT_EQ(canvas->sortingOrder(), 1);
    engine::GameObject* shield = popup->shield();
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->name(), "Shield");
    EXPECT_EQ(shield->parent(), &canvas->gameObject());
    // Earlier siblings draw first, so index 0 puts the shield behind the popup's own content.
    EXPECT_EQ(shield->SiblingIndex(), 0u);
    EXPECT_EQ(shield->layer(), 5);
    auto* image = shield->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->color(), (engine::Color{0, 0, 0, 0.45f}));
    // As a raycast target the shield takes the presses that miss the popup, so they do not reach
    // the screen below.
    EXPECT_TRUE(image->raycastTarget());
    auto* rect = shield->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->anchorMin(), (engine::Vec2{0, 0}));
    EXPECT_EQ(rect->anchorMax(), (engine::Vec2{1, 1}));
    // With anchors on the parent's corners, these offsets make the shield 2 units larger than the
    // canvas on each side.
    EXPECT_EQ(rect->offsetMin(), (engine::Vec2{-2, -2}));
    EXPECT_EQ(rect->offsetMax(), (engine::Vec2{2, 2}));

    popup->CreateShield();  // made once
    // The two children are the shield and the popup's content. A second shield would make three.
    EXPECT_EQ(canvas->gameObject().childCount(), 2u);
}

// The screen is stacked like the popup above, but its canvas already has a camera, so its order
// stays 0 instead of becoming 1.
TEST_F(FrameworkTest, ACanvasWithItsOwnCameraKeepsCameraAndOrderAndSoGetsNoShield) {
    engine::Camera* own = nullptr;
    engine().scenes().RegisterBuilder("Own", [this, &own](engine::Scene&) {
        auto* root = engine::GameObject::Create("Own");
        auto* controller = root->AddComponent<ProbeController>("Own", journal_);
        // The builder runs when the scene is added, so own is null until then. It is captured by
        // reference and must stay alive until AddAndSettle returns.
        own = engine::GameObject::Create("Camera", root)->AddComponent<engine::Camera>();
        auto* canvasObject = engine::GameObject::Create("Canvas", root);
        canvasObject->AddComponent<engine::RectTransform>();
        auto* canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(own);
        auto* panel = engine::GameObject::Create("Panel", canvasObject);
        panel->AddComponent<engine::RectTransform>();
        auto* animation = panel->AddComponent<SceneDefaultAnimation>();
        // The link is needed in both directions: the animation gets its controller, and the
        // controller gets its animation.
        animation->SetController(controller);
        controller->Animation = animation;
    });
    LoadAndSettle("A");
    AddAndSettle("Own");
    Controller* popup = Manager::TopController();
    EXPECT_EQ(popup->Canvas()->worldCamera(), own);
    EXPECT_EQ(popup->Canvas()->sortingOrder(), 0);
    EXPECT_EQ(popup->shield(), nullptr);
}

TEST_F(FrameworkTest, AFullScreenWithItsOwnCameraHidesTheBackgroundCameraUntilItGoes) {
    engine().scenes().RegisterBuilder("Cam", [this](engine::Scene&) {
        auto* root = engine::GameObject::Create("Cam");
        auto* controller = root->AddComponent<ProbeController>("Cam", journal_);
        // Here the camera is given to the controller, not to the canvas as in the test before.
        controller->SetCamera(
            engine::GameObject::Create("Camera", root)->AddComponent<engine::Camera>());
        auto* canvas = engine::GameObject::Create("Canvas", root);
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
    });
    LoadAndSettle("A");
    // The reference is kept across the scene loads below, which works because the background
    // camera is switched off and on, not destroyed and rebuilt.
    engine::GameObject& background = Manager::Object()->m_BgCamera->gameObject();
    EXPECT_TRUE(background.activeSelf());

    LoadAndSettle("Cam");
    EXPECT_FALSE(background.activeSelf());
    // The builder does not add this component, so it was attached while the screen was being
    // loaded.
    EXPECT_NE(Manager::MainController()->Camera()->GetComponent<CameraDestroyer>(), nullptr);

    LoadAndSettle("B");
    EXPECT_TRUE(background.activeSelf());
}

// Three canvases cover the cases: a plain overlay is moved to the UI camera, one marked with
// DontChangeCanvasCamera is left alone, and a world space canvas is left alone because of its
// mode.
TEST_F(FrameworkTest, StartUpPutsExistingCanvasesOnTheUiCameraAndMakesTheEventSystem) {
    auto makeCanvas = [](const char* name, engine::RenderMode mode) {
        auto* object = engine::GameObject::Create(name);
        object->AddComponent<engine::RectTransform>();
        auto* canvas = object->AddComponent<engine::Canvas>();
        canvas->SetRenderMode(mode);
        return canvas;
    };
    engine::Canvas* plain = makeCanvas("plain", engine::RenderMode::ScreenSpaceOverlay);
    engine::Canvas* marked = makeCanvas("marked", engine::RenderMode::ScreenSpaceOverlay);
    marked->gameObject().AddComponent<DontChangeCanvasCamera>();
    engine::Canvas* world = makeCanvas("world", engine::RenderMode::WorldSpace);
    // Makes sure that the event system found later was created by the manager.
    ASSERT_EQ(engine::EventSystem::current(), nullptr);

    EXPECT_EQ(Manager::stackCount(), 0);  // first use: the manager object is made
    ManagerObject* object = Manager::Object();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->gameObject().name(), "ManagerObject");
    // The manager and the event system both live in the persistent scene, not in the scene of a
    // screen.
    EXPECT_EQ(object->gameObject().scene(), &engine().scenes().PersistentScene());
    engine::EventSystem* events = engine::EventSystem::current();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->gameObject().name(), "EventSystem");
    EXPECT_EQ(events->gameObject().scene(), &engine().scenes().PersistentScene());
    EXPECT_EQ(engine().time().targetFrameRate(), 60);

    // The canvases are checked only after a few frames, unlike the manager and the event system,
    // which exist as soon as the first call returns.
    RunFrames(3);
    EXPECT_EQ(plain->renderMode(), engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(plain->worldCamera(), object->UICamera());
    EXPECT_EQ(marked->renderMode(), engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(marked->worldCamera(), nullptr);
    EXPECT_EQ(world->renderMode(), engine::RenderMode::WorldSpace);
    // The manager's own canvas stays an overlay above everything.
    EXPECT_EQ(object->m_Canvas->renderMode(), engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(object->m_Canvas->sortingOrder(), 100);
    // 10 px at 160 dpi is 26 px at the test screen's 420 dpi.
    EXPECT_EQ(events->pixelDragThreshold(), 26);
}

TEST_F(FrameworkTest, AMissingManagerTemplateIsReportedAndTheDefaultIsBuilt) {
    // Has to come before the first Manager call, because that is when the template is looked up.
    engine().templates().Clear();
    EXPECT_EQ(Manager::stackCount(), 0);
    EXPECT_TRUE(log_.Contains("ManagerObject", engine::LogType::Error));
    ASSERT_NE(Manager::Object(), nullptr);
    // Loading a screen shows that the default manager can do its work, not just that it exists.
    LoadAndSettle("A");
}

}  // namespace
}  // namespace qm::testing
