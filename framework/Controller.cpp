/*
 * Finds a screen's canvas, places it on the manager's UI camera, puts a tap-blocking panel behind
 * it and passes show and hide requests on to its scene animation. These steps share one cached
 * canvas. SetupCanvas has to run before CreateShield, which reads the sorting order that
 * SetupCanvas sets.
 */
#include "framework/Controller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ManagerObject.h"
#include "framework/SceneAnimation.h"

namespace qm {

engine::Canvas* Controller::Canvas() {
    // A failed search is not remembered, so a canvas added later is still found on the next call.
    if (!m_Canvas) m_Canvas = gameObject().GetComponentInChildren<engine::Canvas>(true);
    return m_Canvas.get();
}

void Controller::SetCanvas(engine::Canvas* canvas) {
    m_Canvas = canvas;
}

void Controller::SetCamera(engine::Camera* camera) {
    m_Camera = camera;
}

void Controller::OnKeyBack() {
    // The last screen stays: closing it would leave a black screen with nothing to tap.
    if (Manager::stackCount() <= 1) return;
    Manager::Close();
}

void Controller::Show() {
    if (auto* animation = Animation.get())
        animation->StartShow();
    else
        engine::Log::Error("{} has no scene animation and cannot be shown", SceneName());
}

void Controller::Hide() {
    if (auto* animation = Animation.get())
        animation->StartHide();
    else
        engine::Log::Error("{} has no scene animation and cannot be hidden", SceneName());
}

void Controller::SetupCanvas(int sortingOrder) {
    engine::Canvas* canvas = Canvas();
    if (!canvas) {
        engine::Log::Error("{} has no canvas", SceneName());
        return;
    }
    // A canvas that brought its own camera keeps its own order too.
    if (canvas->worldCamera()) return;
    // The order is set even when there is no manager object; only the camera is then left out.
    canvas->SetSortingOrder(sortingOrder);
    if (ManagerObject* object = Manager::Object()) canvas->SetWorldCamera(object->UICamera());
}

void Controller::CreateShield() {
    engine::Canvas* canvas = Canvas();
    // A shield destroyed in the meantime reads as null here and is built again.
    if (m_Shield || !canvas || canvas->sortingOrder() <= 0) return;
    auto* shield = engine::GameObject::Create("Shield", &canvas->gameObject());
    shield->SetLayer(engine::LayerMask::NameToLayer("UI"));
    shield->SetAsFirstSibling();  // behind everything the screen draws
    auto* rect = shield->GetComponent<engine::RectTransform>();
    if (!rect) rect = shield->AddComponent<engine::RectTransform>();
    auto* image = shield->AddComponent<engine::Image>();
    image->SetColor(Manager::ShieldColor());
    // Takes the taps that miss this screen's own controls, so they do not reach the screen below.
    image->SetRaycastTarget(true);
    engine::Vec3 local = shield->transform().localPosition();
    shield->transform().SetLocalPosition({local.x, local.y, 0});
    shield->transform().SetLocalScale({1, 1, 1});
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 0.5f});
    // With the anchors on the canvas corners, the panel reaches 2 units past each edge: a 1080 x
    // 1920 canvas gets a 1084 x 1924 shield, so no gap shows at the border.
    rect->SetOffsetMax({2, 2});
    rect->SetOffsetMin({-2, -2});
    m_Shield = shield;
}

}  // namespace qm
