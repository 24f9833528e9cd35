/*
 * Shows one random display group and fills a bar by itself until the screen is hidden. Show resets
 * the timer, the bar and the fill speed; Update moves both timer and bar; Hide switches to the
 * fast fill and starts the task that waits out the minimum time, plays the closing animation and
 * switches the object off.
 */
#include "framework/LoadingScreenRandom.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "framework/LoadingAnywhere.h"
#include "framework/ScreenByTheme.h"
#include "framework/UIAnim.h"

namespace qm {

void LoadingScreenRandom::Awake() {
    gameObject().MarkPersistent();
}

float LoadingScreenRandom::GetProgress() const {
    const engine::Slider* bar = loadingBar.get();
    return bar ? bar->value() : 0;
}

void LoadingScreenRandom::SetProgress(float value) {
    if (auto* bar = loadingBar.get()) bar->SetValueWithoutNotify(value);
}

void LoadingScreenRandom::SetLoadingBar(engine::Slider* bar) {
    loadingBar = bar;
}

void LoadingScreenRandom::AddDisplayGroup(engine::GameObject* group) {
    if (group) availableDisplayGroups.emplace_back(group);
}

void LoadingScreenRandom::SetUiAnim(UIAnim* anim) {
    uiAnim = anim;
}

void LoadingScreenRandom::Show() {
    if (m_HideTask) StopTask(std::exchange(m_HideTask, 0));
    m_TimerLoad = 0;
    m_FastFill = false;
    // A reused screen would otherwise open with the bar where the last showing left it.
    SetProgress(0);
    gameObject().SetActive(true);
    if (auto* anim = uiAnim.get()) anim->Show(true);
    std::vector<engine::GameObject*> groups;
    for (auto& ref : availableDisplayGroups)
        if (engine::GameObject* group = ref.get()) {
            // Switched off while collecting, so only the group chosen below is on. Destroyed
            // groups are left out and cannot be drawn.
            group->SetActive(false);
            groups.push_back(group);
        }
    m_CurrentGroup = nullptr;
    // With no group left the screen still shows with its bar, and currentGroup() is null.
    if (groups.empty()) return;
    engine::GameObject* chosen = groups[engine::Engine::Current().random().Index(groups.size())];
    chosen->SetActive(true);
    m_CurrentGroup = chosen;
}

void LoadingScreenRandom::Hide() {
    if (!gameObject().activeInHierarchy() || m_HideTask) return;
    // Set only once the hide is accepted; the bar then fills faster, towards the fast maximum,
    // during the wait and the animation.
    m_FastFill = true;
    m_HideTask = StartTask(HideRoutine(), "LoadingScreenRandom.Hide");
}

engine::Task LoadingScreenRandom::HideRoutine() {
    while (m_TimerLoad < LoadingAnywhere::MinimumLoadTime()) co_await engine::NextFrame{};
    if (auto* anim = uiAnim.get()) {
        anim->Hide(false);
        co_await engine::WaitRealtime{anim->timeDuration()};
    }
    m_HideTask = 0;
    gameObject().SetActive(false);
}

void LoadingScreenRandom::Update() {
    m_TimerLoad += engine::Engine::Current().time().unscaledDeltaTime();
    auto* bar = loadingBar.get();
    if (!bar) return;
    const float maxFill = m_FastFill ? ScreenByTheme::kFastMax : ScreenByTheme::kSlowMax;
    const float addFill = m_FastFill ? ScreenByTheme::kFastFill : ScreenByTheme::kSlowFill;
    // The step is cut at the maximum: if that were 0.8, a bar at 0.79 with a step of 0.02 would
    // stop at 0.8. A bar that SetProgress put beyond the maximum is left alone, not pulled back.
    if (bar->value() < maxFill)
        bar->SetValueWithoutNotify(std::min(bar->value() + addFill, maxFill));
}

void LoadingScreenRandom::OnDisable() {
    m_HideTask = 0;
}

}  // namespace qm
