/*
 * Drives a Slider and a ToggleGroup with simulated presses and checks their values, visuals and
 * change notifications. Each test builds its controls with Box, connects listeners that append to
 * a local vector, then compares the whole sequence, so an extra or missing notification fails too.
 * The press positions are worked out from the boxes' pixel rectangles, so moving a box means
 * recomputing them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/uiinput/UiFixture.h"

namespace engine {
namespace {

using testing::UiTest;

TEST_F(UiTest, SliderWithWholeNumbersFollowsTheFillArea) {
    auto* go = Box("Slider", nullptr, {100, 100, 500, 50});
    auto* area = Box("Fill Area", go, {0, 0, 500, 50}, false);
    auto* fill = Box("Fill", area, {0, 0, 0, 50})->GetComponent<RectTransform>();
    auto* slider = go->AddComponent<Slider>();
    slider->SetFillRect(fill);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    auto c = slider->onValueChanged.Connect([&](float v) { values.push_back(v); });
    RunFrames(1);

    Down({100 + 0.34f * 500, 120});  // 3.4 -> 3
    MoveTo({100 + 0.76f * 500, 300});  // off the bar vertically still drags: 7.6 -> 8
    MoveTo({900, 120});                // past the end: clamped
    Up({900, 120});
    // The press itself already sets a value. Releasing where the last move ended adds no fourth
    // entry, because the value is still 10.
    EXPECT_EQ(values, (std::vector<float>{3, 8, 10}));
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.f);

    // Rounding also applies to values set from code: 4.4 becomes 4, and the fill's right anchor
    // moves to 4 / 10 = 0.4.
    slider->SetValue(4.4f);
    EXPECT_FLOAT_EQ(slider->value(), 4.f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.4f);
    slider->SetValue(NAN);
    EXPECT_FLOAT_EQ(slider->value(), 4.f);
    EXPECT_TRUE(log_.Contains("not a number", LogType::Error));

    slider->SetInteractable(false);
    values.clear();
    // x = 150 is a tenth of the bar and would give 1 instead of the current 4, so an accepted
    // press would show up in values.
    Click({150, 120});
    EXPECT_TRUE(values.empty());
}

TEST_F(UiTest, ToggleGroupKeepsOneOn) {
    auto* group = canvas->gameObject().AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    std::vector<ScopedConnection> connections;
    for (int i = 0; i < 3; ++i) {
        auto* go = Box("Toggle" + std::to_string(i), nullptr, {100.f + 200 * i, 100, 150, 150});
        auto* check = Box("Check", go, {25, 25, 100, 100})->GetComponent<Image>();
        auto* t = go->AddComponent<Toggle>();
        t->SetGraphic(check);
        t->SetGroup(group);
        // i is captured by value because it changes with each pass.
        connections.emplace_back(t->onValueChanged.Connect(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); }));
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    RunFrames(1);
    auto on = [&] {
        std::string s;
        for (auto* t : toggles) s += t->isOn() ? '1' : '0';
        return s;
    };

    // Toggle 1 spans x 300 to 450 and y 100 to 250, so this is its centre.
    Click({375, 175});  // toggle 1
    EXPECT_EQ(on(), "010");
    EXPECT_TRUE(toggles[1]->graphic()->enabled());
    EXPECT_FALSE(toggles[0]->graphic()->enabled());
    Click({375, 175});  // the last one on stays on
    EXPECT_EQ(on(), "010");
    // The old toggle reports off before the new one reports on, and the second click reports
    // nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "1+"}));

    group->SetAllowSwitchOff(true);
    Click({375, 175});
    EXPECT_EQ(on(), "000");
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
}  // namespace engine
