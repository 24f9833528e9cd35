#pragma once
#include <any>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/IController.h"
#include "framework/Manager.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace qm {

class SceneAnimation;

// Base of every screen: one per screen scene, on a root object. The manager calls the
// lifecycle hooks in a fixed order and asks `Animation` to show or hide the screen.
class Controller : public engine::Component, public IController {
  public:
    // The screen's canvas; the first one below the controller (inactive ones too) if not set.
    engine::Canvas* Canvas();
    void SetCanvas(engine::Canvas* canvas);
    // The screen's own camera, if it brings one.
    engine::Camera* Camera() const { return m_Camera.get(); }
    void SetCamera(engine::Camera* camera);

    const Manager::Data& Data() const { return m_Data; }
    void SetData(Manager::Data data) { m_Data = std::move(data); }

    // Lifecycle, called by the manager.
    virtual void OnActive(const std::any& /*data*/) {}
    virtual void OnReFocus() {}
    virtual void OnShown() {}
    virtual void OnHidden() {}
    // The device back key; closes the top screen unless a screen says otherwise. The last
    // screen of the stack ignores it.
    virtual void OnKeyBack();

    // Requests the show or hide animation (played four frames later).
    void Show();
    void Hide();
    // The dimming panel behind a stacked screen; only above sorting order 0, made once.
    void CreateShield();
    // Puts the canvas on the UI camera at the given order, unless it brought a camera of its own.
    void SetupCanvas(int sortingOrder);
    engine::GameObject* shield() const { return m_Shield.get(); }

    // The screen covers everything: the one below is switched off once this one is shown.
    bool FullScreen = false;
    // Shows and hides this screen; every screen opened with Add or closed with Close needs one.
    engine::Ref<SceneAnimation> Animation;

  protected:
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::Camera> m_Camera;
    Manager::Data m_Data;
    engine::Ref<engine::GameObject> m_Shield;
};

}  // namespace qm
