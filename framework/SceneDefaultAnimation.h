#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/SceneAnimation.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace qm {

// Shows and hides a screen panel with a tween: a fade, a scale or a slide in from one edge.
class SceneDefaultAnimation : public SceneAnimation {
  public:
    enum class AnimationType {
        None = 0,
        Fade = 1,
        Scale = 2,
        SlideFromBottom = 3,
        SlideFromTop = 4,
        SlideFromLeft = 5,
        SlideFromRight = 6
    };
    enum class State { IDLE = 0, SHOW = 1, HIDE = 2 };

    void Awake() override;
    void HideBeforeShowing() override;
    void Show() override;
    void Hide() override;
    void ApplyProgress(float progress) override;
    void OnEndAnimation() override;

    State state() const { return m_State; }
    engine::Vec2 start() const { return m_Start; }
    engine::Vec2 end() const { return m_End; }

    AnimationType m_AnimationType = AnimationType::SlideFromRight;
    EaseType m_ShowEaseType = EaseType::easeInOutExpo;
    EaseType m_HideEaseType = EaseType::easeInOutExpo;

  private:
    engine::RectTransform* Panel();
    engine::CanvasGroup* Group();
    // Width and height of the enclosing canvas, or of the screen without one.
    engine::Vec2 CanvasSize();
    void Begin(State state, engine::Vec2 from, engine::Vec2 to);

    engine::Vec2 m_Start{};
    engine::Vec2 m_End{};
    engine::Ref<engine::RectTransform> m_Panel;
    engine::Ref<engine::RectTransform> m_CanvasRect;
    engine::Ref<engine::CanvasGroup> m_Group;
    bool m_CanvasLooked = false;
    State m_State = State::IDLE;
    EasingFunction m_ShowEase = nullptr;
    EasingFunction m_HideEase = nullptr;
};

}  // namespace qm
