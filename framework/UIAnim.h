#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "framework/Tweener.h"

namespace engine {
class CanvasGroup;
}

namespace qm {

// Shows and hides one group of interface: a fade with a slight grow on show, a fade on hide.
// Runs on real time, so a loading screen or a menu keeps its pace when game time stops.
// While hidden the group lets taps through.
class UIAnim : public Tweener {
  public:
    using Callback = std::function<void()>;

    void Awake() override;

    // `immediately` jumps to the end pose; onEnd runs when the pose is reached (at once
    // when immediately).
    void Show(bool immediately = false, Callback onEnd = {});
    void Hide(bool immediately = false, Callback onEnd = {});

    // Length of an animated show or hide, in seconds.
    float timeDuration() const { return m_AnimationDuration; }
    void SetTimeDuration(float seconds) { m_AnimationDuration = seconds; }
    bool isShown() const { return m_Shown; }

    void ApplyProgress(float progress) override;
    void OnEndAnimation() override;

  private:
    engine::CanvasGroup* Group();
    // Shows or hides: the tween, or at once when asked or when inactive.
    void Begin(bool show, bool immediately, Callback onEnd);
    void Finish(Callback onEnd);

    engine::Ref<engine::CanvasGroup> m_Group;
    bool m_Shown = true;
    Callback m_OnEnd;
};

}  // namespace qm
