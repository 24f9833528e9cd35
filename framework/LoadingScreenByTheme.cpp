/*
 * Shows one random picture of the current theme and takes it down after the minimum time and a
 * closing animation. Show switches the root on, picks the picture and restarts the timing; Hide
 * starts a task that waits, animates and switches the root off. The task id links the two: it
 * turns away a second Hide and lets a new Show cancel a running one.
 */
#include "framework/LoadingScreenByTheme.h"

#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/LoadingAnywhere.h"
#include "framework/ScreenByTheme.h"
#include "framework/UIAnim.h"
#include "services/ThemeManager.h"

namespace qm {

void LoadingScreenByTheme::Awake() {
    gameObject().MarkPersistent();
}

void LoadingScreenByTheme::AddScreen(ScreenByTheme* screen) {
    if (screen) screenByThemes.emplace_back(screen);
}

void LoadingScreenByTheme::SetUiAnim(UIAnim* anim) {
    uiAnim = anim;
}

void LoadingScreenByTheme::Show() {
    // A new showing wins over a hide still waiting: it must not switch the new screen off.
    if (m_HideTask) StopTask(std::exchange(m_HideTask, 0));
    gameObject().SetActive(true);
    m_ShownFor = 0;
    if (auto* anim = uiAnim.get()) anim->Show(true);

    const std::string theme = ThemeManager::CurrentThemeName();
    std::vector<ScreenByTheme*> matching;
    ScreenByTheme* first = nullptr;
    // Every picture goes off before one is chosen, so the last showing's picture cannot stay up
    // beside the new one.
    for (auto& ref : screenByThemes) {
        ScreenByTheme* screen = ref.get();
        if (!screen) continue;
        if (!first) first = screen;
        screen->gameObject().SetActive(false);
        if (screen->ThemeId() == theme) matching.push_back(screen);
    }
    // Without a match the first living picture stands in, whatever its theme. With no pictures at
    // all, the root still shows and m_ShownFor does the timing.
    if (matching.empty()) {
        engine::Log::Error("Don't have screen loading avaliable for theme {}", theme);
        if (first) matching.push_back(first);
    }
    if (matching.empty()) {
        m_CurrentScreen = nullptr;
        return;
    }
    ScreenByTheme* chosen = matching[engine::Engine::Current().random().Index(matching.size())];
    m_CurrentScreen = chosen;
    chosen->gameObject().SetActive(true);
}

void LoadingScreenByTheme::Hide() {
    if (!gameObject().activeInHierarchy() || m_HideTask) return;
    m_HideTask = StartTask(HideRoutine(), "LoadingScreenByTheme.Hide");
}

// Falls back to the root's own count if the picture is destroyed during a hide, so the wait can
// still end.
float LoadingScreenByTheme::ShownFor() const {
    const ScreenByTheme* screen = m_CurrentScreen.get();
    return screen ? screen->TimerLoad() : m_ShownFor;
}

engine::Task LoadingScreenByTheme::HideRoutine() {
    // Set before the wait, so the faster fill has the remaining minimum time to be seen.
    if (auto* screen = m_CurrentScreen.get()) screen->SetFastFill(true);
    while (ShownFor() < LoadingAnywhere::MinimumLoadTime()) co_await engine::NextFrame{};
    if (auto* anim = uiAnim.get()) {
        anim->Hide(false);
        // The root must stay active until the animation has played, and the wait runs in real
        // time, so a paused game does not hold it up.
        co_await engine::WaitRealtime{anim->timeDuration()};
    }
    m_HideTask = 0;
    gameObject().SetActive(false);
}

void LoadingScreenByTheme::Update() {
    m_ShownFor += engine::Engine::Current().time().unscaledDeltaTime();
}

void LoadingScreenByTheme::OnDisable() {
    m_CurrentScreen = nullptr;
    m_HideTask = 0;
}

}  // namespace qm
