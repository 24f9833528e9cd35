#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Slider;
}

namespace qm {

// One picture of the themed loading screen with its own bar. The bar is not real progress:
// it creeps to 90 % while loading and runs to the end once hiding was asked for. It moves a
// fixed step per frame; its timer counts real seconds since the picture was switched on.
class ScreenByTheme : public engine::Component {
  public:
    static constexpr float kSlowFill = 0.005f;
    static constexpr float kSlowMax = 0.9f;
    static constexpr float kFastFill = 0.02f;
    static constexpr float kFastMax = 1.0f;

    const std::string& ThemeId() const { return themeId; }
    void SetThemeId(std::string id) { themeId = std::move(id); }
    float TimerLoad() const { return timerLoad; }
    bool FastFill() const { return fastFill; }
    void SetFastFill(bool on) { fastFill = on; }
    engine::Slider* slider() const { return m_Slider.get(); }
    void SetSlider(engine::Slider* bar);
    float progress() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    std::string themeId;
    engine::Ref<engine::Slider> m_Slider;
    float timerLoad = 0;
    float addFill = kSlowFill;
    float maxFill = kSlowMax;
    bool fastFill = false;
};

}  // namespace qm
