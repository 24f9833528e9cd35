#pragma once
#include "engine/core/Object.h"
#include "framework/Tweener.h"

namespace qm {

class Controller;

// Shows and hides one screen. A request waits WAIT_ANIM_FRAME frames before it plays, so
// the freshly loaded screen has laid itself out; a later request within the wait wins.
// This base shows and hides at once; the variants animate.
class SceneAnimation : public Tweener {
  public:
    static constexpr int WAIT_ANIM_FRAME = 4;
    enum class StartState { IDLE = 0, SHOW = 1, HIDE = 2 };

    void Start() override;
    void Update() override;

    // Puts the screen into its hidden start pose.
    virtual void HideBeforeShowing() {}
    // Play the show or hide now; the end must reach OnShown() / OnHidden().
    virtual void Show();
    virtual void Hide();

    // Requests, counted down by UpdateFrameCounter.
    void StartShow();
    void StartHide();
    void OnShown();
    void OnHidden();
    void UpdateFrameCounter();

    Controller* controller() const;
    void SetController(Controller* controller);
    StartState startState() const { return m_StartState; }
    int frameCounter() const { return m_FrameCounter; }

  protected:
    engine::Ref<Controller> m_Controller;
    StartState m_StartState = StartState::IDLE;
    int m_FrameCounter = 0;
};

}  // namespace qm
