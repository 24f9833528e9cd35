/*
 * Fades an interface group in or out, with an optional callback at the end. Show and Hide both go
 * through Begin, which either jumps to the end pose or starts the inherited tween; the tween then
 * feeds ApplyProgress and finishes in OnEndAnimation.
 */
#include "framework/UIAnim.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace qm {

namespace {
constexpr float kDefaultDuration = 0.3f;
constexpr float kShowStartScale = 0.94f;
}  // namespace

void UIAnim::Awake() {
    if (m_AnimationDuration <= 0) m_AnimationDuration = kDefaultDuration;
}

engine::CanvasGroup* UIAnim::Group() {
    if (!m_Group) {
        m_Group = GetComponent<engine::CanvasGroup>();
        if (!m_Group) m_Group = gameObject().AddComponent<engine::CanvasGroup>();
    }
    return m_Group.get();
}

void UIAnim::Show(bool immediately, Callback onEnd) { Begin(true, immediately, std::move(onEnd)); }

void UIAnim::Hide(bool immediately, Callback onEnd) { Begin(false, immediately, std::move(onEnd)); }

void UIAnim::Begin(bool show, bool immediately, Callback onEnd) {
    // A request replaces a running one; the replaced end callback is dropped with it.
    Tweener::Stop(false);
    // Set before any pose is applied, since ApplyProgress reads it for the direction.
    m_Shown = show;
    // Taps pass through from the moment hiding starts.
    Group()->SetBlocksRaycasts(show);
    // An inactive component gets no updates to drive a tween, so it takes the end pose now.
    if (immediately || !isActiveAndEnabled()) {
        ApplyProgress(1);
        Finish(std::move(onEnd));
        return;
    }
    m_OnEnd = std::move(onEnd);
    ApplyProgress(0);
    Play();
}

void UIAnim::ApplyProgress(float progress) {
    const float eased = engine::ease::Evaluate(
        m_Shown ? EaseType::easeOutCubic : EaseType::easeInCubic, 0, 1, progress);
    const float alpha = m_Shown ? eased : 1 - eased;
    Group()->SetAlpha(alpha);
    // At eased 0.5 a show has scale 0.94 + 0.06 * 0.5 = 0.97; a hide stays at 1.
    const float scale = m_Shown ? kShowStartScale + (1 - kShowStartScale) * eased : 1.0f;
    transform().SetLocalScale({scale, scale, 1});
}

void UIAnim::OnEndAnimation() {
    // Emptied before the callback runs, so a callback that starts another show or hide can store
    // its own.
    Finish(std::exchange(m_OnEnd, {}));
}

void UIAnim::Finish(Callback onEnd) {
    if (onEnd) engine::Guarded("UIAnim end", onEnd);
}

}  // namespace qm
