#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/ILoadingScreen.h"

namespace engine {
class Slider;
}

namespace qm {

class UIAnim;

// A loading screen that shows one of its display groups at random, whatever the theme, with
// a bar that fills by itself like the themed one. Survives scene loads.
class LoadingScreenRandom : public engine::Component, public ILoadingScreen {
  public:
    float GetProgress() const override;
    void SetProgress(float value) override;
    void Show() override;
    void Hide() override;
    engine::GameObject& ScreenObject() const override { return gameObject(); }

    void SetLoadingBar(engine::Slider* bar);
    void AddDisplayGroup(engine::GameObject* group);
    void SetUiAnim(UIAnim* anim);
    engine::GameObject* currentGroup() const { return m_CurrentGroup.get(); }
    float timerLoad() const { return m_TimerLoad; }
    bool fastFill() const { return m_FastFill; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    engine::Task HideRoutine();

    engine::Ref<engine::Slider> loadingBar;
    std::vector<engine::Ref<engine::GameObject>> availableDisplayGroups;
    engine::Ref<UIAnim> uiAnim;
    engine::Ref<engine::GameObject> m_CurrentGroup;
    float m_TimerLoad = 0;
    bool m_FastFill = false;
    engine::TaskId m_HideTask = 0;
};

}  // namespace qm
