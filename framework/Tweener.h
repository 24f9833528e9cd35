#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace qm {

// A tiny real-time tween: Play() starts a clock, every frame ApplyProgress gets 0..1 and the
// last frame always gets exactly 1 before OnEndAnimation. It runs on real time so screen
// changes keep their length when the game is slowed or paused.
class Tweener : public engine::Component {
  public:
    using EaseType = engine::ease::EaseType;
    using EasingFunction = engine::ease::EasingFunction;

    virtual void ApplyProgress(float /*progress*/) {}
    virtual void OnEndAnimation() {}
    virtual void Play();
    virtual void Stop(bool callback);
    void Update() override;
    virtual void UpdateProgress();

    static EasingFunction GetEasingFunction(EaseType easeType);

    bool isPlaying() const { return m_IsPlaying; }
    float animationDuration() const { return m_AnimationDuration; }
    void SetAnimationDuration(float seconds) { m_AnimationDuration = seconds; }

  protected:
    static float Now();
    static bool ApplicationIsPlaying();

    bool m_IsPlaying = false;
    float m_AnimationDuration = 0;
    float m_StartTime = 0;
};

}  // namespace qm
