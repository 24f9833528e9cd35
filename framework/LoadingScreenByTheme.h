#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/ILoadingScreen.h"

namespace qm {

class ScreenByTheme;
class UIAnim;

// The game's loading screen: shows one of the pictures made for the current theme, picked at
// random, and keeps it up for at least LoadingAnywhere::MinimumLoadTime(). Survives scene
// loads.
class LoadingScreenByTheme : public engine::Component, public ILoadingScreen {
  public:
    float GetProgress() const override { return 0; }
    // The bar is driven by the pictures themselves.
    void SetProgress(float /*value*/) override {}
    void Show() override;
    void Hide() override;
    engine::GameObject& ScreenObject() const override { return gameObject(); }

    void AddScreen(ScreenByTheme* screen);
    const std::vector<engine::Ref<ScreenByTheme>>& screens() const { return screenByThemes; }
    void SetUiAnim(UIAnim* anim);
    ScreenByTheme* currentScreen() const { return m_CurrentScreen.get(); }
    bool hiding() const { return m_HideTask != 0; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    engine::Task HideRoutine();
    float ShownFor() const;

    std::vector<engine::Ref<ScreenByTheme>> screenByThemes;
    engine::Ref<UIAnim> uiAnim;
    engine::Ref<ScreenByTheme> m_CurrentScreen;
    engine::TaskId m_HideTask = 0;
    // Measures the minimum time when no picture exists to measure it.
    float m_ShownFor = 0;
};

}  // namespace qm
