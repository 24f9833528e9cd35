#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/ILoadingScreen.h"

namespace engine {
class Slider;
}

namespace qm {

// The plainest loading screen: on while shown, off once it has been up for the minimum
// time. Whoever loads sets the bar.
class LoadingScreen : public engine::Component, public ILoadingScreen {
  public:
    float GetProgress() const override;
    void SetProgress(float value) override;
    void Show() override;
    void Hide() override;
    engine::GameObject& ScreenObject() const override { return gameObject(); }

    void SetLoadingBar(engine::Slider* bar);
    float timerLoad() const { return m_TimerLoad; }

    void Update() override;
    void OnDisable() override;

  private:
    engine::Task HideRoutine();

    engine::Ref<engine::Slider> loadingBar;
    float m_TimerLoad = 0;
    engine::TaskId m_HideTask = 0;
};

}  // namespace qm
