/*
 * Times how long the screen has been up and holds back a hide until the minimum has passed. Update
 * adds unscaled frame time, so a paused game still counts; Show resets the timer, and the task
 * begun by Hide checks it once a frame.
 */
#include "framework/LoadingScreen.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "framework/LoadingAnywhere.h"

namespace qm {

float LoadingScreen::GetProgress() const {
    const engine::Slider* bar = loadingBar.get();
    return bar ? bar->value() : 0;
}

void LoadingScreen::SetProgress(float value) {
    if (auto* bar = loadingBar.get()) bar->SetValueWithoutNotify(value);
}

void LoadingScreen::SetLoadingBar(engine::Slider* bar) {
    loadingBar = bar;
}

void LoadingScreen::Show() {
    // A hide still waiting would otherwise switch the new showing off.
    if (m_HideTask) StopTask(std::exchange(m_HideTask, 0));
    m_TimerLoad = 0;
    gameObject().SetActive(true);
}

void LoadingScreen::Hide() {
    if (!gameObject().activeInHierarchy() || m_HideTask) return;
    m_HideTask = StartTask(HideRoutine(), "LoadingScreen.Hide");
}

engine::Task LoadingScreen::HideRoutine() {
    while (m_TimerLoad < LoadingAnywhere::MinimumLoadTime()) co_await engine::NextFrame{};
    m_HideTask = 0;
    gameObject().SetActive(false);
}

void LoadingScreen::Update() {
    m_TimerLoad += engine::Engine::Current().time().unscaledDeltaTime();
}

// An object switched off from outside during a hide would otherwise keep a stale task id.
void LoadingScreen::OnDisable() {
    m_HideTask = 0;
}

}  // namespace qm
