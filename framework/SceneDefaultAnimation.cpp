/*
 * Moves, scales or fades a screen's panel between a hidden and a resting pose. Show and Hide pick
 * start and end values by animation type and hand them to Begin, which starts the inherited tween
 * clock. While the tween runs, Tweener feeds ApplyProgress, and at the end OnEndAnimation reports
 * to the manager through OnShown or OnHidden. The None type skips the tween and reports at once.
 */
#include "framework/SceneDefaultAnimation.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/Manager.h"

namespace qm {

namespace {
constexpr float kFallbackDuration = 0.283f;
}

void SceneDefaultAnimation::Awake() {
    if (!ApplicationIsPlaying()) return;
    const float duration = Manager::SceneAnimationDuration();
    // A zero or negative manager setting falls back, because Tweener would finish such a length on
    // its first frame.
    m_AnimationDuration = duration > 0 ? duration : kFallbackDuration;
    m_ShowEase = GetEasingFunction(m_ShowEaseType);
    m_HideEase = GetEasingFunction(m_HideEaseType);
}

engine::RectTransform* SceneDefaultAnimation::Panel() {
    if (!m_Panel) m_Panel = GetComponent<engine::RectTransform>();
    return m_Panel.get();
}

// Only the Fade type asks for the group, so a screen of another type never gets one added here.
engine::CanvasGroup* SceneDefaultAnimation::Group() {
    if (!m_Group) {
        m_Group = GetComponent<engine::CanvasGroup>();
        if (!m_Group) m_Group = gameObject().AddComponent<engine::CanvasGroup>();
    }
    return m_Group.get();
}

// Searches upward once for the nearest canvas, starting at the parent, and keeps the result. When
// no canvas rectangle is found, the search is not repeated and each call reads the current device
// size.
engine::Vec2 SceneDefaultAnimation::CanvasSize() {
    if (!m_CanvasLooked) {
        m_CanvasLooked = true;
        for (engine::GameObject* g = gameObject().parent(); g; g = g->parent())
            if (g->GetComponent<engine::Canvas>()) {
                m_CanvasRect = g->GetComponent<engine::RectTransform>();
                break;
            }
    }
    if (auto* rect = m_CanvasRect.get()) return rect->rect().size();
    const engine::Device& device = engine::Engine::Current().device();
    return {static_cast<float>(device.width()), static_cast<float>(device.height())};
}

// Must match the start values in Show, or the panel would jump when the tween begins. On a canvas
// 1080 wide, SlideFromRight parks the panel at x = 1080, just where Show starts it.
void SceneDefaultAnimation::HideBeforeShowing() {
    const engine::Vec2 size = CanvasSize();
    engine::RectTransform* panel = Panel();
    const float y = panel ? panel->anchoredPosition().y : 0;
    switch (m_AnimationType) {
        case AnimationType::None:
            break;
        case AnimationType::Fade:
            Group()->SetAlpha(0);
            break;
        case AnimationType::Scale:
            transform().SetLocalScale({0, 0, 0});
            break;
        case AnimationType::SlideFromBottom:
            // Vertical slides rest at {0, 0}, so x is zeroed here as well, while horizontal slides
            // keep the panel's current y.
            if (panel) panel->SetAnchoredPosition({0, -size.y});
            break;
        case AnimationType::SlideFromTop:
            if (panel) panel->SetAnchoredPosition({0, size.y});
            break;
        case AnimationType::SlideFromLeft:
            if (panel) panel->SetAnchoredPosition({-size.x, y});
            break;
        case AnimationType::SlideFromRight:
            if (panel) panel->SetAnchoredPosition({size.x, y});
            break;
    }
}

// The state is stored with the end points because ApplyProgress chooses its easing by it and
// OnEndAnimation its report.
void SceneDefaultAnimation::Begin(State state, engine::Vec2 from, engine::Vec2 to) {
    m_Start = from;
    m_End = to;
    m_State = state;
    Play();
}

void SceneDefaultAnimation::Show() {
    const engine::Vec2 size = CanvasSize();
    engine::RectTransform* panel = Panel();
    const float y = panel ? panel->anchoredPosition().y : 0;
    switch (m_AnimationType) {
        case AnimationType::None:
            OnShown();
            return;
        case AnimationType::Fade:
            Begin(State::SHOW, {0, 0}, {1, 1});
            return;
        case AnimationType::Scale:
            Begin(State::SHOW, {0, 0}, {1, 1});
            return;
        case AnimationType::SlideFromBottom:
            Begin(State::SHOW, {0, -size.y}, {0, 0});
            return;
        case AnimationType::SlideFromTop:
            Begin(State::SHOW, {0, size.y}, {0, 0});
            return;
        case AnimationType::SlideFromLeft:
            Begin(State::SHOW, {-size.x, y}, {0, y});
            return;
        case AnimationType::SlideFromRight:
            Begin(State::SHOW, {size.x, y}, {0, y});
            return;
    }
}

void SceneDefaultAnimation::Hide() {
    const engine::Vec2 size = CanvasSize();
    engine::RectTransform* panel = Panel();
    const float y = panel ? panel->anchoredPosition().y : 0;
    switch (m_AnimationType) {
        case AnimationType::None:
            OnHidden();
            return;
        case AnimationType::Fade:
            Begin(State::HIDE, {1, 1}, {0, 0});
            return;
        case AnimationType::Scale:
            Begin(State::HIDE, {1, 1}, {0, 0});
            return;
        case AnimationType::SlideFromBottom:
            Begin(State::HIDE, {0, 0}, {0, -size.y});
            return;
        case AnimationType::SlideFromTop:
            Begin(State::HIDE, {0, 0}, {0, size.y});
            return;
        case AnimationType::SlideFromLeft:
            Begin(State::HIDE, {0, y}, {-size.x, y});
            return;
        case AnimationType::SlideFromRight:
            Begin(State::HIDE, {0, y}, {size.x, y});
            return;
    }
}

void SceneDefaultAnimation::ApplyProgress(float progress) {
    EasingFunction ease = m_State == State::SHOW ? m_ShowEase : m_HideEase;
    // Awake leaves the cached functions null outside play mode, so the lookup is done here on
    // demand.
    if (!ease) ease = GetEasingFunction(m_State == State::SHOW ? m_ShowEaseType : m_HideEaseType);
    // Both axes share one progress: with linear easing, halfway from {1080, 40} to {0, 40} gives
    // {540, 40}. Fade reads only x.
    const engine::Vec2 value{ease(m_Start.x, m_End.x, progress),
                             ease(m_Start.y, m_End.y, progress)};
    switch (m_AnimationType) {
        case AnimationType::None:
            break;
        case AnimationType::Fade:
            Group()->SetAlpha(value.x);
            break;
        case AnimationType::Scale:
            // Depth returns to 1 here after HideBeforeShowing set it to 0.
            transform().SetLocalScale({value.x, value.y, 1});
            break;
        default:
            if (auto* panel = Panel()) panel->SetAnchoredPosition(value);
            break;
    }
}

void SceneDefaultAnimation::OnEndAnimation() {
    // The state goes idle before the report, so a new show or hide begun from inside the callback
    // is not overwritten.
    const State ended = m_State;
    m_State = State::IDLE;
    if (ended == State::HIDE)
        OnHidden();
    else if (ended == State::SHOW)
        OnShown();
}

}  // namespace qm
