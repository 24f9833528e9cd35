/*
 * Drives a loading picture's bar: enabling resets it, each update raises it toward the ceiling
 * that fastFill selects, and disabling clears the timer.
 */
#include "framework/ScreenByTheme.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Slider.h"

namespace qm {

void ScreenByTheme::SetSlider(engine::Slider* bar) {
    m_Slider = bar;
}

float ScreenByTheme::progress() const {
    const engine::Slider* bar = m_Slider.get();
    return bar ? bar->value() : 0;
}

void ScreenByTheme::OnEnable() {
    // Each showing starts slow and from an empty bar.
    fastFill = false;
    if (auto* bar = m_Slider.get()) bar->SetValueWithoutNotify(0);
}

void ScreenByTheme::OnDisable() {
    timerLoad = 0;
}

void ScreenByTheme::Update() {
    timerLoad += engine::Engine::Current().time().unscaledDeltaTime();
    addFill = fastFill ? kFastFill : kSlowFill;
    maxFill = fastFill ? kFastMax : kSlowMax;
    auto* bar = m_Slider.get();
    // The bar only rises here. From empty the slow step needs about 180 frames to reach 0.9, and
    // the fast step about 5 more to reach 1.
    if (bar && bar->value() < maxFill)
        bar->SetValueWithoutNotify(std::min(bar->value() + addFill, maxFill));
}

}  // namespace qm
