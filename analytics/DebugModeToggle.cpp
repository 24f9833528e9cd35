/*
 * Connects the button on the same object to a handler that inverts the switch held by
 * DebugManager.
 */
#include "analytics/DebugModeToggle.h"

#include "analytics/DebugManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace qm {

void DebugModeToggle::ToggleDebugMode() {
    DebugManager::SetDebugModeActive(!DebugManager::DebugModeActive());
}

void DebugModeToggle::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("DebugModeToggle on \"{}\" has no button", gameObject().name());
        return;
    }
    // The handler captures nothing, since the switch is static, and so never touches this
    // component.
    click_ = button->onClick.Connect([] { ToggleDebugMode(); });
}

}  // namespace qm
