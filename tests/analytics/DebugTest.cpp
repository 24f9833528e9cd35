/*
 * Covers the debug switch, the components that read or flip it, and two on-screen helpers, the
 * frame counter and the error dialog. The flag tests set build kind and switch directly and
 * compare the answers with tables. The component tests build small object trees and run frames,
 * because destruction, reparenting and text updates are checked after frames have passed. Weak
 * references show whether an object has gone without touching a dead pointer.
 */
#include "analytics/DebugManager.h"
#include "analytics/DebugModeToggle.h"
#include "analytics/DebugSwitchActive.h"
#include "analytics/ErrorDialog.h"
#include "analytics/FPSCounter.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace qm::testing {
namespace {

using F = DebugModeFlag;

class DebugTest : public AnalyticsTest {};

TEST_F(DebugTest, FlagsFollowTheBuildAndTheSwitch) {
    struct Case {
        F flag;
        bool release, releaseOn, dev, devOn;  // answer in: release off/on, dev build off/on
    };
    // Flags joined with | hold when either one holds, so Release | DebugMode fails only in a
    // development build with the switch off. DebugMode_DevBuild is stricter: it needs the
    // development build and the switch together, hence the single true in its row.
    const Case cases[] = {
        {F::NotSet, false, false, false, false},
        {F::Release, true, true, false, false},
        {F::DevBuild, false, false, true, true},
        {F::DebugMode, false, true, false, true},
        {F::Release | F::DevBuild, true, true, true, true},
        {F::DebugMode_DevBuild, false, false, false, true},
        {F::Release | F::DebugMode, true, true, false, true},
    };
    for (const auto& c : cases) {
        for (bool dev : {false, true}) {
            for (bool on : {false, true}) {
                DebugManager::SetDevelopmentBuildForTests(dev);
                DebugManager::SetDebugModeActive(on);
                bool expected = dev ? (on ? c.devOn : c.dev) : (on ? c.releaseOn : c.release);
                EXPECT_EQ(DebugManager::CheckDebugFlag(c.flag), expected)
                    << static_cast<int>(c.flag) << " dev=" << dev << " on=" << on;
                // The switch alone is not enough here: in a release build the answer stays false
                // even when it is on.
                EXPECT_EQ(DebugManager::IsDebugMode(), dev && on);
            }
        }
    }
}

TEST_F(DebugTest, ToggleButtonFlipsTheSwitchAndTellsListeners) {
    std::vector<bool> heard;
    DebugManager::onDebugModeChange().Connect([&](bool on) { heard.push_back(on); });
    auto* object = engine::GameObject::Create("DebugToggle");
    object->AddComponent<engine::RectTransform>();
    auto* button = object->AddComponent<engine::Button>();
    object->AddComponent<DebugModeToggle>();
    RunFrames(1);
    button->onClick.Invoke();
    EXPECT_TRUE(DebugManager::DebugModeActive());
    button->onClick.Invoke();
    // Each click sends one notification carrying the new state, so two clicks give true and then
    // false.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(DebugTest, SwitchActiveDecidesOnceWhenCreated) {
    struct Case {
        DebugSwitchActive::Modes mode;
        bool dev, on, shows;
    };
    // ShowInDebugBuild follows the build kind and ignores the switch, as the first two rows show.
    // ShowOnlyInDebugMode needs both to be on.
    const Case cases[] = {
        {DebugSwitchActive::Modes::ShowInDebugBuild, true, false, true},
        {DebugSwitchActive::Modes::ShowInDebugBuild, false, true, false},
        {DebugSwitchActive::Modes::ShowOnlyInDebugMode, true, true, true},
        {DebugSwitchActive::Modes::ShowOnlyInDebugMode, true, false, false},
        {DebugSwitchActive::Modes::ShowOnlyInDebugMode, false, true, false},
    };
    for (const auto& c : cases) {
        DebugManager::SetDevelopmentBuildForTests(c.dev);
        DebugManager::SetDebugModeActive(c.on);
        auto* object = engine::GameObject::Create("DebugOnly");
        object->AddComponent<DebugSwitchActive>(c.mode);
        EXPECT_EQ(object->activeSelf(), c.shows);
        // Flips the switch after creation to show that the component does not react to it.
        DebugManager::SetDebugModeActive(!c.on);
        EXPECT_EQ(object->activeSelf(), c.shows) << "later changes do not show or hide it";
    }
}

TEST_F(DebugTest, OnlyTheFirstManagerStaysAndItSurvivesAsARoot) {
    auto* parent = engine::GameObject::Create("Parent");
    auto* first = engine::GameObject::Create("Debug", parent)->AddComponent<DebugManager>();
    // The reference turns false once the object is destroyed, so the test can ask about it after
    // the frame without using a dangling pointer.
    engine::Ref<engine::GameObject> second(engine::GameObject::Create("Debug2"));
    second->AddComponent<DebugManager>();
    RunFrames(1);
    EXPECT_EQ(DebugManager::instance(), first);
    // It was created under Parent, so a null parent shows that it was moved to the root.
    EXPECT_EQ(first->gameObject().parent(), nullptr);
    EXPECT_FALSE(second);
}

TEST_F(DebugTest, FpsCounterShowsSixtyAfterHalfASecondOfThirtyFrames) {
    auto* object = engine::GameObject::Create("Fps");
    object->AddComponent<engine::RectTransform>();
    auto* text = object->AddComponent<engine::Text>();
    auto* counter = object->AddComponent<FPSCounter>(text);
    RunFrames(2);
    EXPECT_EQ(text->text(), "FPS: 0");
    // Thirty frames of a sixtieth of a second fill the half-second measuring period: 30 / 0.5 =
    // 60. The two frames before were too few, which is why the text still read 0.
    RunFrames(30);
    EXPECT_NEAR(counter->lastFramerate(), 60.0f, 0.01f);
    // Summed frame times are not exact in floating point, so the rate may land just below 60 and
    // print as 59.99.
    EXPECT_TRUE(text->text().starts_with("FPS: 60") || text->text().starts_with("FPS: 59.99"))
        << text->text();
    counter->ToggleFPS(false);
    // Longer than one measuring period, so a counter that was still running would have written its
    // text again.
    RunFrames(40);
    EXPECT_EQ(text->text(), "");
}

TEST_F(DebugTest, ErrorDialogKeepsItsTextAcrossEditsUntilClosed) {
    auto* parent = engine::GameObject::Create("Screen");
    auto* object = engine::GameObject::Create("ErrorDialog", parent);
    object->AddComponent<engine::RectTransform>();
    auto* text = object->AddComponent<engine::Text>();
    auto* dialog = object->AddComponent<ErrorDialog>(text);
    RunFrames(1);
    EXPECT_EQ(object->parent(), nullptr);
    dialog->SetText("first");
    dialog->AddText(", second");
    EXPECT_EQ(dialog->text(), "first, second");
    // Taken before Close, because the raw pointer must not be used once the frame has destroyed
    // the object.
    engine::Ref<engine::GameObject> ref(object);
    dialog->Close();
    RunFrames(1);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace qm::testing
