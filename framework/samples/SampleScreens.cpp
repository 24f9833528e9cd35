/*
 * Builds the demonstration scenes in code, each as a root with a canvas, a panel and its widgets
 * below it. MakeScreen makes that frame for screens whose panel fills the canvas, while the
 * start-up, popup and loading scenes put together their own. Button clicks go either to a
 * controller method, through a Ref captured by value, or straight to Manager::Close. The scene
 * argument goes unused, as the roots come from GameObject::Create.
 */
#include "framework/samples/SampleScreens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Manager.h"
#include "framework/SceneDefaultAnimation.h"
#include "framework/samples/DGameController.h"
#include "framework/samples/DLoadingController.h"
#include "framework/samples/DMain.h"
#include "framework/samples/DPopupController.h"
#include "framework/samples/DSelectController.h"
#include "framework/samples/DTopController.h"
#include "framework/samples/SampleUi.h"
#include "framework/samples/TemplateController.h"

namespace qm::samples {

namespace {

using Type = SceneDefaultAnimation::AnimationType;

constexpr engine::Vec2 kTitleSize{1000, 200};
// An offset from the panel's centre: at the 1920-high reference size the top edge lies at 960, so
// the title is placed 320 below it.
constexpr engine::Vec2 kTitlePosition{0, 640};

struct Screen {
    engine::GameObject* root;
    engine::GameObject* panel;
};

// Root (carrying the controller) > Canvas > Panel (carrying the animation) with a title.
template <typename ControllerT>
Screen MakeScreen(const char* sceneName, const char* title, engine::Color background,
                  Type animationType, ControllerT*& controller) {
    auto* root = engine::GameObject::Create(sceneName);
    // ControllerT is deduced from the caller's pointer, which is filled in here so that the
    // builder can wire clicks and set flags afterwards.
    controller = root->AddComponent<ControllerT>();
    engine::Canvas* canvas = AddScreenCanvas(*root);
    engine::Image* panel = AddStretchedPanel(canvas->gameObject(), "Panel", background);
    auto* animation = panel->gameObject().AddComponent<SceneDefaultAnimation>();
    animation->m_AnimationType = animationType;
    // The link runs both ways: the animation is given its controller here, and the controller its
    // animation on the next line.
    animation->SetController(controller);
    controller->Animation = animation;
    controller->SetCanvas(canvas);
    if (title && *title) {
        engine::Text* text =
            AddText(panel->gameObject(), "Title", title, 96, kTitleSize, kTitlePosition);
        text->SetColor(engine::Color::White());
    }
    return {root, &panel->gameObject()};
}

}  // namespace

void BuildDMainScene(engine::Scene& /*scene*/) {
    auto* root = engine::GameObject::Create("DMain");
    root->AddComponent<DMain>();
    engine::Canvas* canvas = AddScreenCanvas(*root);
    // Replaces the ScreenSpaceCamera mode that AddScreenCanvas has just set.
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    engine::Image* splash = AddStretchedPanel(canvas->gameObject(), "Splash", palette::kInk);
    // AddText colours its text kInk, which is also the splash's colour, so without the recolouring
    // the title would not show.
    AddText(splash->gameObject(), "Title", "Quillmoor", 120, kTitleSize)->SetColor(palette::kPopup);
}

void BuildDTopScene(engine::Scene& /*scene*/) {
    DTopController* controller = nullptr;
    Screen screen = MakeScreen("DTop", "Top", palette::kTop, Type::None, controller);
    // The click handlers copy this Ref, since the local variables end with the builder, and test
    // it before the call, so a click with an empty Ref does nothing.
    engine::Ref<DTopController> self(controller);
    AddButton(*screen.panel, "Popups", palette::kButton, {0, 120}, [self] {
        if (self) self->OnPopupsClick();
    });
    AddButton(*screen.panel, "Select", palette::kButtonAlt, {0, -120}, [self] {
        if (self) self->OnSelectClick();
    });
}

void BuildDSelectScene(engine::Scene& /*scene*/) {
    DSelectController* controller = nullptr;
    Screen screen =
        MakeScreen("DSelect", "Select", palette::kSelect, Type::SlideFromRight, controller);
    // Of the builders here only this one sets the flag; the others keep whatever default their
    // controller has.
    controller->FullScreen = true;
    engine::Ref<DSelectController> self(controller);
    AddButton(*screen.panel, "Game", palette::kButton, {0, 120}, [self] {
        if (self) self->OnGameClick();
    });
    AddButton(*screen.panel, "Back", palette::kButtonAlt, {0, -120}, [] { Manager::Close(); });
}

void BuildDGameScene(engine::Scene& /*scene*/) {
    DGameController* controller = nullptr;
    Screen screen = MakeScreen("DGame", "Game", palette::kGame, Type::None, controller);
    engine::Ref<DGameController> self(controller);
    AddButton(*screen.panel, "Top", palette::kButton, {0, 0}, [self] {
        if (self) self->OnTopClick();
    });
}

// Does not use MakeScreen because the panel has a fixed size instead of filling the canvas. The
// animation type is not set here either: DPopupController::OnActive picks it once the popup's text
// is known.
void BuildDPopupScene(engine::Scene& /*scene*/) {
    auto* root = engine::GameObject::Create("DPopup");
    auto* controller = root->AddComponent<DPopupController>();
    engine::Canvas* canvas = AddScreenCanvas(*root);
    controller->SetCanvas(canvas);
    // The panel is centred; the dimming shield behind it is added by the manager.
    engine::Image* panel = AddPanel(canvas->gameObject(), "Panel", palette::kPopup, {860, 640});
    auto* animation = panel->gameObject().AddComponent<SceneDefaultAnimation>();
    animation->SetController(controller);
    controller->Animation = animation;
    // The label starts empty; OnActive writes the text of the popup's data into it.
    controller->SetMessage(AddText(panel->gameObject(), "Message", "", 80, {760, 240}, {0, 120}));
    AddButton(panel->gameObject(), "Close", palette::kButton, {0, -160}, [] { Manager::Close(); });
}

// Unlike the other controller scenes, this one attaches no SceneDefaultAnimation and leaves the
// controller's Animation as it was.
void BuildDLoadingScene(engine::Scene& /*scene*/) {
    auto* root = engine::GameObject::Create("DLoading");
    auto* controller = root->AddComponent<DLoadingController>();
    engine::Canvas* canvas = AddScreenCanvas(*root);
    controller->SetCanvas(canvas);
    // Catches every tap while the overlay shows.
    engine::Image* dim =
        AddStretchedPanel(canvas->gameObject(), "Dim", palette::kInk.WithAlpha(0.7f));
    engine::Image* spinner =
        AddPanel(dim->gameObject(), "Spinner", palette::kButton, {160, 160}, {0, 80});
    engine::Text* label =
        AddText(dim->gameObject(), "Label", "Loading...", 72, {800, 120}, {0, -120});
    label->SetColor(engine::Color::White());
    controller->SetParts(&spinner->gameObject(), label);
}

void BuildTemplateScene(engine::Scene& /*scene*/) {
    TemplateController* controller = nullptr;
    // The empty title makes MakeScreen skip the Text, and the controller pointer serves only to
    // tell it which type to add.
    MakeScreen("Template", "", palette::kPopup, Type::Fade, controller);
}

}  // namespace qm::samples
