/*
 * Runs the one shield image that both blocks input and serves as the curtain between full screens,
 * with m_State deciding which use is current. A scene change goes from FadeOutScene through the
 * tween to OnFadedOut, where Manager loads the scene; Manager then calls FadeInScene, whose end
 * reaches OnFadedIn. ShieldOn and ShieldOff act only between the plain on and off states, so they
 * cannot disturb a fade. The object also outlives scene changes, sets up the event system and UI
 * cameras, and passes the back key to the top screen.
 */
#include "framework/ManagerObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/StandaloneInputModule.h"
#include "framework/Controller.h"
#include "framework/DontChangeCanvasCamera.h"
#include "framework/Manager.h"
#include "sdk/AdPresenter.h"

namespace qm {

namespace {

engine::GameObject& RootOf(engine::GameObject& object) {
    engine::GameObject* root = &object;
    while (root->parent()) root = root->parent();
    return *root;
}

// Waits a frame so that the first screen's canvases exist, then puts them on the UI camera.
engine::Task StartUp(ManagerObject& self) {
    co_await engine::NextFrame{};
    if (auto* events = engine::EventSystem::current()) {
        // Drags need the same physical distance on dense screens.
        const int current = events->pixelDragThreshold();
        const float dpi = engine::Engine::Current().device().dpi();
        // Scales from a 160 dpi baseline and never lowers the threshold: a value of 10 becomes 20
        // at 320 dpi, but stays 10 at 120 dpi, where the formula gives 7.
        events->SetPixelDragThreshold(std::max(current, static_cast<int>(dpi * current / 160.f)));
    }
    engine::Camera* uiCamera = self.UICamera();
    if (auto* canvas = self.m_Canvas.get(); canvas && !canvas->worldCamera())
        canvas->SetWorldCamera(uiCamera);
    for (engine::Canvas* canvas : engine::Canvas::AllCanvases()) {
        // World-space canvases and those marked with DontChangeCanvasCamera keep their own set-up.
        if (canvas->renderMode() == engine::RenderMode::WorldSpace) continue;
        if (canvas->GetComponent<DontChangeCanvasCamera>()) continue;
        canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(uiCamera);
    }
    co_await engine::NextFrame{};
    // A screen may have been added during the wait; its own end then lowers the shield through
    // Manager.
    if (!Manager::ScreenChangeUnderWay()) self.ShieldOff();
}

}  // namespace

void ManagerObject::Awake() {
    RootOf(gameObject()).MarkPersistent();
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) {
        auto* object = engine::GameObject::Create("EventSystem");
        events = object->AddComponent<engine::EventSystem>();
        object->AddComponent<engine::StandaloneInputModule>();
    }
    RootOf(events->gameObject()).MarkPersistent();
    m_FadeInEase = GetEasingFunction(m_FadeInEaseType);
    m_FadeOutEase = GetEasingFunction(m_FadeOutEaseType);
}

void ManagerObject::Start() {
    StartTask(StartUp(*this), "ManagerObject start-up");
}

void ManagerObject::Update() {
    // Must come before the early return below: the shield is active during a fade, so a tween
    // advanced after that check would stand still.
    Tweener::Update();
    // A full-screen ad takes the back key for itself.
    if (!engine::Engine::Current().input().GetKeyDown("escape") || Manager::IsActiveShield() ||
        sdk::AdPresenter::BlocksGameInput())
        return;
    if (Controller* top = Manager::TopController())
        engine::Guarded("OnKeyBack", [top] { top->OnKeyBack(); });
}

engine::Camera* ManagerObject::UICamera() const {
    return m_UiCamera.get();
}

void ManagerObject::SetActive(bool active) {
    m_Active = active;
    if (auto* shield = m_Shield.get()) shield->gameObject().SetActive(active);
}

void ManagerObject::SetShieldColor(engine::Color color) {
    if (auto* shield = m_Shield.get()) shield->SetColor(color);
}

engine::Color ManagerObject::shieldImageColor() const {
    if (auto* shield = m_Shield.get()) return shield->color();
    return engine::Color::Clear();
}

// Ignored during a fade or a scene load. The colour is reset because the image may still carry the
// one from ShieldOnColor.
void ManagerObject::ShieldOn() {
    if (m_State != State::SHIELD_OFF) return;
    m_State = State::SHIELD_ON;
    SetActive(true);
    SetShieldColor(engine::Color::Clear());
}

void ManagerObject::ShieldOnColor() {
    if (m_State != State::SHIELD_OFF) return;
    m_State = State::SHIELD_ON;
    SetActive(true);
    SetShieldColor(m_ShieldColor);
}

// Calls are not counted: one ShieldOff undoes any number of ShieldOn calls, so Manager first
// checks that no stacked screen is still changing.
void ManagerObject::ShieldOff() {
    if (m_State != State::SHIELD_ON) return;
    m_State = State::SHIELD_OFF;
    SetActive(false);
}

void ManagerObject::FadeOutScene() {
    const float duration = Manager::SceneFadeDuration();
    if (duration <= 0) {
        OnFadedOut();
        ShieldOn();
        return;
    }
    SetActive(true);
    m_StartAlpha = 0;
    m_EndAlpha = 1;
    m_AnimationDuration = duration;
    Play();
    m_State = State::SHIELD_FADE_OUT;
}

void ManagerObject::FadeInScene() {
    const float duration = Manager::SceneFadeDuration();
    // Without a fade the new screen is simply revealed.
    if (duration <= 0) {
        // Also takes the state out of SCENE_LOADING, in which Manager::Load refuses further loads.
        OnFadedIn();
        return;
    }
    SetActive(true);
    m_StartAlpha = 1;
    m_EndAlpha = 0;
    m_AnimationDuration = duration;
    Play();
    m_State = State::SHIELD_FADE_IN;
}

void ManagerObject::ApplyProgress(float progress) {
    EasingFunction ease = m_State == State::SHIELD_FADE_IN ? m_FadeInEase : m_FadeOutEase;
    if (!ease) ease = GetEasingFunction(EaseType::easeInOutExpo);
    // The eased value replaces the colour's own alpha, so the curtain can become fully opaque even
    // when m_ShieldColor is translucent.
    SetShieldColor(m_ShieldColor.WithAlpha(ease(m_StartAlpha, m_EndAlpha, progress)));
}

void ManagerObject::OnEndAnimation() {
    if (m_State == State::SHIELD_FADE_OUT)
        OnFadedOut();
    else if (m_State == State::SHIELD_FADE_IN)
        OnFadedIn();
}

void ManagerObject::OnFadedOut() {
    // Set before the call: if the load fails, Manager calls FadeInScene at once, and a later
    // assignment would overwrite the state that it sets.
    m_State = State::SCENE_LOADING;
    Manager::OnFadedOut();
}

void ManagerObject::OnFadedIn() {
    // The state must be off before Manager is told, since Manager may call ShieldOn, which works
    // only from SHIELD_OFF, and the screen's OnShown may start another load.
    m_State = State::SHIELD_OFF;
    SetActive(false);
    Manager::OnFadedIn();
}

void ManagerObject::ActivateBackgroundCamera(bool active) {
    if (auto* camera = m_BgCamera.get()) camera->gameObject().SetActive(active);
}

}  // namespace qm
