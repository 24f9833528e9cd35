#include "framework/FrameworkTemplates.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/storage/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/DontChangeCanvasCamera.h"
#include "framework/ManagerObject.h"

namespace qm {

namespace {

// Above every screen canvas (screens count up from 0, the loading overlay sits at 98).
constexpr int kManagerCanvasOrder = 100;

engine::GameObject* BuildManagerObject(engine::GameObject* parent) {
    const int uiLayer = engine::LayerMask::NameToLayer("UI");
    auto* root = engine::GameObject::Create("ManagerObject", parent);
    auto* manager = root->AddComponent<ManagerObject>();

    // Draws no world objects; it only clears the screen when a full screen brings no camera.
    auto* bg = engine::GameObject::Create("BgCamera", root);
    auto* bgCamera = bg->AddComponent<engine::Camera>();
    bgCamera->SetDepth(-100);
    bgCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    bgCamera->SetBackgroundColor(engine::Color::Black());
    bgCamera->SetCullingMask(0);

    // Renders every screen canvas on top of whatever the screens' own cameras drew.
    auto* ui = engine::GameObject::Create("UICamera", root);
    ui->SetLayer(uiLayer);
    auto* uiCamera = ui->AddComponent<engine::Camera>();
    uiCamera->SetDepth(100);
    uiCamera->SetClearFlags(engine::CameraClearFlags::DepthOnly);
    uiCamera->SetCullingMask(1 << uiLayer);

    auto* canvasObject = engine::GameObject::Create("Canvas", root);
    canvasObject->SetLayer(uiLayer);
    canvasObject->AddComponent<engine::RectTransform>();
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(kManagerCanvasOrder);
    canvasObject->AddComponent<engine::CanvasScaler>();
    // Stays an overlay so the curtain covers every camera's output.
    canvasObject->AddComponent<DontChangeCanvasCamera>();

    auto* shieldObject = engine::GameObject::Create("Shield", canvasObject);
    shieldObject->SetLayer(uiLayer);
    shieldObject->AddComponent<engine::RectTransform>()->Stretch();
    auto* shield = shieldObject->AddComponent<engine::Image>();
    shield->SetColor(engine::Color::Clear());
    shield->SetRaycastTarget(true);
    shieldObject->SetActive(false);

    manager->m_Canvas = canvas;
    manager->m_BgCamera = bgCamera;
    manager->m_UiCamera = uiCamera;
    manager->m_Shield = shield;
    return root;
}

}  // namespace

void RegisterFrameworkTemplates(engine::Engine& engine) {
    engine.templates().Register("ManagerObject", BuildManagerObject);
}

}  // namespace qm
