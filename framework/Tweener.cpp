/*
 * Maps real time since Play to a progress value for subclasses. Update does this only in play
 * mode, and UpdateProgress applies the pose before it ends the tween through Stop.
 */
#include "framework/Tweener.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/platform/Application.h"

namespace qm {

float Tweener::Now() {
    return engine::Engine::Current().time().realtimeSinceStartup();
}

bool Tweener::ApplicationIsPlaying() {
    return engine::Engine::Current().application().isPlaying();
}

void Tweener::Play() {
    m_IsPlaying = true;
    m_StartTime = Now();
}

void Tweener::Stop(bool callback) {
    // Cleared first, so OnEndAnimation may call Play to start another tween.
    m_IsPlaying = false;
    if (callback) OnEndAnimation();
}

void Tweener::Update() {
    if (ApplicationIsPlaying()) UpdateProgress();
}

void Tweener::UpdateProgress() {
    if (!m_IsPlaying) return;
    // A zero or negative length finishes on the first frame instead of dividing by zero.
    if (m_AnimationDuration <= 0) {
        ApplyProgress(1);
        Stop(true);
        return;
    }
    // A late frame is capped: 0.35 s into a 0.3 s tween still gives a progress of 1.
    const float elapsed = std::min(Now() - m_StartTime, m_AnimationDuration);
    ApplyProgress(elapsed / m_AnimationDuration);
    if (elapsed >= m_AnimationDuration) Stop(true);
}

Tweener::EasingFunction Tweener::GetEasingFunction(EaseType easeType) {
    return engine::ease::GetEasingFunction(easeType);
}

}  // namespace qm
