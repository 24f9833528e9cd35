/*
 * Builds the gallery screen from a table of labels and controller methods. The entry scene's open
 * callback loads the gallery scene through the manager, and that scene's builder creates the
 * controller, canvas, panel and title, then one button for each table row. A press calls the row's
 * method on the controller, or NextTutorial with the pressed button when the row has no method.
 */
#include "app/ScreenGalleryScene.h"

#include <array>
#include <functional>

#include "app/DevSceneEntry.h"
#include "app/ScreenGalleryController.h"
#include "engine/Engine.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Manager.h"
#include "framework/SceneDefaultAnimation.h"
#include "framework/samples/SampleUi.h"
#include "services/LocalizationTool/LocalizationController.h"

namespace qm::app {

namespace {

struct GalleryAction {
    const char* label;
    // Null for the action that needs the pressed button as its argument, since this type only fits
    // methods that take none.
    void (ScreenGalleryController::*run)();
};

// The size has to match the number of rows. Too many rows fail to compile, but too few leave
// trailing entries with a null label and a null method, which would be built as buttons as well.
constexpr std::array<GalleryAction, 9> kActions{{
    {"Message", &ScreenGalleryController::ShowMessage},
    {"Question", &ScreenGalleryController::ShowQuestion},
    {"Locked", &ScreenGalleryController::ShowLockedStory},
    {"Reward", &ScreenGalleryController::ShowReward},
    {"Loading", &ScreenGalleryController::ShowLoading},
    {"Toast", &ScreenGalleryController::ShowToast},
    {"Theme", &ScreenGalleryController::NextTheme},
    {"Language", &ScreenGalleryController::NextLanguage},
    {"Tutorial", nullptr},
}};
// Rows go down from here by kRowStep: the first sits at 580, the second at 408 and the ninth at
// 580 - 8 * 172 = -796. Another row would land at -968.
constexpr float kFirstRow = 580;
constexpr float kRowStep = 172;

void BuildGalleryScreen(engine::Scene& /*scene*/) {
    auto* root = engine::GameObject::Create(ScreenGalleryController::kSceneName);
    auto* controller = root->AddComponent<ScreenGalleryController>();
    engine::Canvas* canvas = samples::AddScreenCanvas(*root);
    controller->SetCanvas(canvas);
    engine::Image* panel =
        samples::AddStretchedPanel(canvas->gameObject(), "Panel", samples::palette::kTop);
    auto* animation = panel->gameObject().AddComponent<SceneDefaultAnimation>();
    animation->SetController(controller);
    controller->Animation = animation;
    samples::AddText(panel->gameObject(), "Title", "Screens", 96, {1000, 160}, {0, 760})
        ->SetColor(engine::Color::White());

    engine::Ref<ScreenGalleryController> self(controller);
    float y = kFirstRow;
    for (const GalleryAction& action : kActions) {
        engine::Button* button = samples::AddButton(panel->gameObject(), action.label,
                                                    samples::palette::kButton, {0, y}, {});
        engine::Ref<engine::GameObject> target(&button->gameObject());
        // The method pointer is copied into the handler, so each button keeps its own row's
        // action. Both references are tested before use, and a press does nothing if the one it
        // needs is empty.
        button->onClick.Connect([self, target, run = action.run] {
            if (!self) return;
            if (run)
                std::invoke(run, *self);
            else if (target)
                self->NextTutorial(*target);
        });
        y -= kRowStep;
    }
}

}  // namespace

void RegisterScreenGallery(engine::Engine& engine) {
    engine.scenes().RegisterBuilder("DGallery", [](engine::Scene&) {
        engine::GameObject::Create("DGallery")->AddComponent<DevSceneEntry>()->open = [] {
            Manager::Load(ScreenGalleryController::kSceneName);
        };
    });
    engine.scenes().RegisterBuilder(ScreenGalleryController::kSceneName, BuildGalleryScreen);
}

}  // namespace qm::app
