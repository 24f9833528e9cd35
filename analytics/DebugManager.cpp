/*
 * Keeps the debug switch, its change event and the surviving component in one function-local
 * static, so the static queries work before any component exists. SetDebugModeActive stores the
 * switch and tells the listeners, while IsDebugMode and CheckDebugFlag combine it with the kind of
 * build, which a test override can replace.
 */
#include "analytics/DebugManager.h"

#include "analytics/CommonFunctions.h"
#include "engine/core/GameObject.h"

namespace qm {

namespace {
struct DebugState {
    bool debugModeActive = false;
    engine::Event<bool> onDebugModeChange;
    engine::Ref<DebugManager> instance;
    std::optional<bool> devBuildOverride;
};
DebugState& State() {
    static DebugState state;
    return state;
}
}  // namespace

DebugManager* DebugManager::instance() {
    return State().instance.get();
}

bool DebugManager::IsDevelopmentBuild() {
    if (State().devBuildOverride) return *State().devBuildOverride;
#ifdef QM_DEV_BUILD
    return true;
#else
    return false;
#endif
}

void DebugManager::SetDevelopmentBuildForTests(std::optional<bool> dev) {
    State().devBuildOverride = dev;
}

bool DebugManager::IsDebugMode() {
    return IsDevelopmentBuild() && State().debugModeActive;
}

bool DebugManager::CheckDebugFlag(DebugModeFlag flag) {
    const bool dev = IsDevelopmentBuild();
    const bool on = State().debugModeActive;
    // The combined value 6 holds the DevBuild and DebugMode bits but asks for both at once. It has
    // to be caught here: in a development build with the switch off, the bit tests below would
    // answer true.
    if (flag == DebugModeFlag::DebugMode_DevBuild) return dev && on;
    return (HasFlag(flag, DebugModeFlag::Release) && !dev) ||
           (HasFlag(flag, DebugModeFlag::DevBuild) && dev) ||
           (HasFlag(flag, DebugModeFlag::DebugMode) && on);
}

bool DebugManager::DebugModeActive() {
    return State().debugModeActive;
}

void DebugManager::SetDebugModeActive(bool active) {
    // Stored before the event goes out, so a listener that queries the switch sees the new value.
    // Setting the same value again still notifies.
    State().debugModeActive = active;
    State().onDebugModeChange.Invoke(active);
}

engine::Event<bool>& DebugManager::onDebugModeChange() {
    return State().onDebugModeChange;
}

void DebugManager::ResetForTests() {
    State().onDebugModeChange.Clear();
    State().debugModeActive = false;
    State().instance.reset();
    State().devBuildOverride.reset();
}

void DebugManager::Awake() {
    if (auto* first = instance(); first && first != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    State().instance = this;
    CommonFunctions::SetRootThenDontDestroy(gameObject());
}

}  // namespace qm
