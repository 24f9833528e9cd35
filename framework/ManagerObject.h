#pragma once
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "framework/Tweener.h"

namespace engine {
class Camera;
class Canvas;
class Image;
}  // namespace engine

namespace qm {

// The manager's persistent scene object: the input shield that doubles as the fade curtain,
// the UI and background cameras, the fade tween and the per-frame back-key check.
class ManagerObject : public Tweener {
  public:
    enum class State {
        SHIELD_OFF = 0,
        SHIELD_ON = 1,
        SHIELD_FADE_IN = 2,
        SHIELD_FADE_OUT = 3,
        SCENE_LOADING = 4
    };

    void Awake() override;
    void Start() override;
    void Update() override;

    // Blocks input with a see-through shield while a screen opens or closes.
    void ShieldOn();
    // As ShieldOn, but the shield shows m_ShieldColor.
    void ShieldOnColor();
    void ShieldOff();
    // The curtain fades into view, then the next full screen loads.
    void FadeOutScene();
    // The curtain fades out of view over the freshly loaded full screen.
    void FadeInScene();
    void OnFadedOut();
    void OnFadedIn();
    void ActivateBackgroundCamera(bool active);

    State GetState() const { return m_State; }
    engine::Camera* UICamera() const;
    bool Active() const { return m_Active; }
    void SetActive(bool active);
    engine::Color shieldImageColor() const;

    void ApplyProgress(float progress) override;
    void OnEndAnimation() override;

    // Set by the template.
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::Camera> m_BgCamera;
    engine::Ref<engine::Camera> m_UiCamera;
    engine::Ref<engine::Image> m_Shield;
    EaseType m_FadeInEaseType = EaseType::easeInOutExpo;
    EaseType m_FadeOutEaseType = EaseType::easeInOutExpo;
    engine::Color m_ShieldColor{0, 0, 0, 1};

  private:
    void SetShieldColor(engine::Color color);

    bool m_Active = false;
    State m_State = State::SHIELD_OFF;
    EasingFunction m_FadeInEase = nullptr;
    EasingFunction m_FadeOutEase = nullptr;
    float m_StartAlpha = 0;
    float m_EndAlpha = 0;
};

}  // namespace qm
