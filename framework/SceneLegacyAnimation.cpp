/*
 * Plays a screen's show and hide clips by stepping their time by hand. Awake scales the clip
 * speeds, Show and Hide arm a clip through StartClip, and each Update moves it on and samples its
 * pose. Two flags carry the ending: one marks the last pose as applied, the other stays set until
 * the report goes to OnShown or OnHidden.
 */
#include "framework/SceneLegacyAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Animation.h"
#include "framework/Manager.h"

namespace qm {

engine::Animation* SceneLegacyAnimation::Clips() {
    if (!m_Animation) m_Animation = GetComponent<engine::Animation>();
    return m_Animation.get();
}

// Returns null after logging, so callers must handle a missing Animation or clip.
engine::AnimationState* SceneLegacyAnimation::State(const std::string& clipName) {
    engine::Animation* clips = Clips();
    if (!clips) {
        engine::Log::Error("{}: no Animation for the screen's clips", gameObject().name());
        return nullptr;
    }
    engine::AnimationState* state = clips->GetState(clipName);
    if (!state) engine::Log::Error("{}: no clip \"{}\"", gameObject().name(), clipName);
    return state;
}

void SceneLegacyAnimation::Awake() {
    m_TimeAtLastFrame = m_TimeAtCurrentFrame = Now();
    // The screen's clips play only when the manager asks for them.
    if (engine::Animation* clips = Clips()) clips->playAutomatically = false;
    if (!ApplicationIsPlaying()) return;
    const float duration = Manager::SceneAnimationDuration();
    if (duration <= 0) return;
    // Both clips take exactly the screen-change time, whatever their authored length.
    for (const std::string* name : {&m_ShowAnimName, &m_HideAnimName})
        if (engine::AnimationState* state = State(*name); state && state->length() > 0)
            state->SetSpeed(state->length() / duration);
}

void SceneLegacyAnimation::HideBeforeShowing() {
    engine::Animation* clips = Clips();
    engine::AnimationState* state = State(m_ShowAnimName);
    if (!clips || !state) return;
    // Sampling the show clip at time 0 puts the screen in that clip's first pose, and Stop keeps
    // the clip from running on until Show.
    clips->Play(m_ShowAnimName);
    state->SetTime(0);
    clips->Sample();
    clips->Stop();
}

void SceneLegacyAnimation::StartClip(const std::string& clipName) {
    engine::AnimationState* state = State(clipName);
    if (!state) {
        // Nothing to play: finish at once so the screen change goes on.
        if (clipName == m_ShowAnimName)
            OnShown();
        else
            OnHidden();
        return;
    }
    m_CurrClipName = clipName;
    m_AccumTime = 0;
    state->SetWeight(1);
    state->SetBlendMode(engine::AnimationBlendMode::Blend);
    state->SetWrapMode(engine::WrapMode::Once);
    state->SetNormalizedTime(0);
    state->SetEnabled(true);
    m_IsPlayingLegacyAnim = true;
    m_IsEndAnim = false;
}

void SceneLegacyAnimation::Show() {
    StartClip(m_ShowAnimName);
}

void SceneLegacyAnimation::Hide() {
    StartClip(m_HideAnimName);
}

void SceneLegacyAnimation::Update() {
    // The countdown in the base may start a clip within this call, which then takes its first step
    // below in the same frame.
    SceneAnimation::Update();
    if (!ApplicationIsPlaying()) return;
    const float now = Now();
    m_DeltaTime = now - m_TimeAtLastFrame;
    // Refreshed on idle frames too, so a clip's first step covers one frame and not the whole time
    // since the last clip.
    m_TimeAtLastFrame = m_TimeAtCurrentFrame = now;
    if (!m_IsPlayingLegacyAnim) return;
    engine::AnimationState* state = Clips() ? Clips()->GetState(m_CurrClipName) : nullptr;
    if (!state) {
        m_IsPlayingLegacyAnim = false;
        return;
    }
    if (!m_IsEndAnim) {
        const float length = state->length();
        // Counted in clip seconds: a 1 s clip squeezed into 0.25 s has speed 4, so a 0.02 s frame
        // adds 0.08.
        m_AccumTime += m_DeltaTime * state->speed();
        if (m_AccumTime >= length) {
            m_AccumTime = length;
            m_IsEndAnim = true;
        }
        state->SetNormalizedTime(length > 0 ? m_AccumTime / length : 1);
        Clips()->Sample();
        return;
    }
    // The end is reported one frame after the last pose was applied.
    state->SetEnabled(false);
    // Cleared before the report, so a clip started from within OnShown or OnHidden keeps playing.
    m_IsPlayingLegacyAnim = false;
    if (m_CurrClipName == m_ShowAnimName)
        OnShown();
    else if (m_CurrClipName == m_HideAnimName)
        OnHidden();
}

}  // namespace qm
