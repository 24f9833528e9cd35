/*
 * Turns a request to show or hide a screen into a delayed call and reports the finish to Manager.
 * StartShow and StartHide record the request, Update counts frames, and then the virtual Show or
 * Hide runs. Variants must end in OnShown or OnHidden, which pass the controller on.
 */
#include "framework/SceneAnimation.h"

#include "framework/Controller.h"
#include "framework/Manager.h"

namespace qm {

Controller* SceneAnimation::controller() const {
    return m_Controller.get();
}

void SceneAnimation::SetController(Controller* controller) {
    m_Controller = controller;
}

void SceneAnimation::Start() {
    // Stacked screens start hidden; the full screen is revealed by the fade instead.
    if (ApplicationIsPlaying() && m_Controller.get() != Manager::MainController())
        HideBeforeShowing();
}

void SceneAnimation::Update() {
    Tweener::Update();
    UpdateFrameCounter();
}

void SceneAnimation::Show() {
    OnShown();
}

void SceneAnimation::Hide() {
    OnHidden();
}

void SceneAnimation::StartShow() {
    m_StartState = StartState::SHOW;
    m_FrameCounter = 0;
}

void SceneAnimation::StartHide() {
    m_StartState = StartState::HIDE;
    m_FrameCounter = 0;
}

void SceneAnimation::OnShown() {
    Manager::OnShown(m_Controller.get());
}

void SceneAnimation::OnHidden() {
    Manager::OnHidden(m_Controller.get());
}

void SceneAnimation::UpdateFrameCounter() {
    if (m_StartState == StartState::IDLE) return;
    // With a wait of 4, three updates return here and the fourth plays the request.
    if (++m_FrameCounter < WAIT_ANIM_FRAME) return;
    const StartState request = m_StartState;
    // Cleared before the call, so a request made from within Show or Hide survives.
    m_StartState = StartState::IDLE;
    if (request == StartState::SHOW)
        Show();
    else
        Hide();
}

}  // namespace qm
