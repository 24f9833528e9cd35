/*
 * Registers and builds a scene that shows one field of pickers filling the safe area. The builder
 * sets up the camera, the group that holds the pickers and the field component, then hands the
 * field to a preview component. Nothing is drawn from the field until the preview's Start has made
 * sure analytics exists and its task has seen it settle; then Setup runs before Render.
 */
#include "endless/PickerFieldScene.h"

#include "analytics/FirebaseManager.h"
#include "endless/EndlessRenderObjectPicker.h"
#include "endless/EndlessStageData.h"
#include "endless/PickerTemplate.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"

namespace qm {

namespace {

// With the camera size below, one world unit covers 100 screen pixels: a 1920 pixel high screen is
// 19.2 units high.
constexpr float kPixelsPerUnit = 100;

// Builds the field once the scene is whole, as the run does after its screen loads. Brings up
// analytics first, as the game's boot does: the field's seed goes to the crash report.
class PickerFieldPreview : public engine::Component {
public:
    engine::Ref<EndlessRenderObjectPicker> field;
    void Start() override {
        // The object is persistent and outlives the scene, so a later visit finds the instance and
        // makes no second one.
        if (!FirebaseManager::instance()) {
            engine::GameObject* analytics = engine::GameObject::Create("Firebase");
            analytics->MarkPersistent();
            analytics->AddComponent<FirebaseManager>();
        }
        // The field is passed as a parameter, which the coroutine keeps in its own frame; a
        // capture would die with the temporary lambda while the task is still waiting.
        StartTask(
            [](engine::Ref<EndlessRenderObjectPicker> target) -> engine::Task {
                auto settled = [] { return FirebaseManager::readinessSettled(); };
                co_await engine::WaitUntil{settled};
                // The scene may have been unloaded during the wait.
                if (!target) co_return;
                target->Setup(EndlessStageData{});
                target->Render();
            }(field),
            "Picker field preview");
    }
};

void BuildPickerFieldScene(engine::Scene& /*scene*/) {
    engine::Device& device = engine::Engine::Current().device();
    const float w = static_cast<float>(device.width());
    const float h = static_cast<float>(device.height());
    auto* root = engine::GameObject::Create("DPicker");

    auto* camera = engine::GameObject::Create("Camera", root)->AddComponent<engine::Camera>();
    camera->gameObject().SetTag("MainCamera");
    // The orthographic size is half the view's height: 1920 / 2 / 100 = 9.6.
    camera->SetOrthographicSize(h / 2 / kPixelsPerUnit);
    camera->SetBackgroundColor(engine::Color{0.96f, 0.93f, 0.86f, 1});

    // The field's cell (0, 0) sits at the safe area's bottom-left corner.
    const engine::Rect safe = device.safeArea();
    auto* group = engine::GameObject::Create("ObjectPickerGroup", root);
    // Moves the origin from the screen's corner to its centre: on a 1080 x 1920 screen a safe area
    // starting at (0, 0) gives (-5.4, -9.6).
    group->transform().SetLocalPosition({(safe.x - w / 2) / kPixelsPerUnit, (safe.y - h / 2) / kPixelsPerUnit, 0});
    auto* field = root->AddComponent<EndlessRenderObjectPicker>();
    field->bgSize = {safe.width / kPixelsPerUnit, safe.height / kPixelsPerUnit};
    field->objectPickerGroup = group;
    root->AddComponent<PickerFieldPreview>()->field = field;
}

}  // namespace

void RegisterPickerFieldScene(engine::Engine& engine) {
    RegisterPickerTemplate(engine.templates());
    engine.scenes().RegisterBuilder("DPicker", BuildPickerFieldScene);
}

}  // namespace qm
