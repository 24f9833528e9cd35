/*
 * Connects a button click or a toggle change to FirebaseManager::LogEvent. Start picks the control
 * by uiType and does nothing when autoAddListener is off, which leaves LogClick to be called from
 * elsewhere.
 */
#include "analytics/LogFirebaseEventOnClick.h"

#include "analytics/FirebaseManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace qm {

void LogFirebaseEventOnClick::Start() {
    if (!autoAddListener) return;
    if (uiType == UIType::Button) {
        if (auto* button = GetComponent<engine::Button>()) {
            // The handler captures this, so the connection is kept in a member of the same
            // component.
            listener_ = button->onClick.Connect([this] { LogClick(); });
            return;
        }
    } else if (auto* toggle = GetComponent<engine::Toggle>()) {
        listener_ = toggle->onValueChanged.Connect([this](bool on) { LogClick(on); });
        return;
    }
    // Reached only when the control named by uiType is not on this object.
    engine::Log::Error("LogFirebaseEventOnClick on \"{}\" finds no {}", gameObject().name(),
                       uiType == UIType::Button ? "button" : "toggle");
}

void LogFirebaseEventOnClick::LogClick() {
    FirebaseManager::LogEvent(eventName);
}

void LogFirebaseEventOnClick::LogClick(bool isOn) {
    FirebaseManager::LogEvent(isOn ? eventName : eventName_ToggleOff);
}

}  // namespace qm
