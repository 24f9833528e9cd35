/*
 * Holds a set of toggles to one that is on. A toggle asks CanSwitchOff before going off and calls
 * NotifyToggleOn after going on, which switches the others off through their own SetIsOn.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // Entries of destroyed toggles are cleared here and in UnregisterToggle; the loops elsewhere
    // skip them.
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& t) { return t.get() == toggle; }))
        toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    // Switch-off of the others is always allowed here: one of them is on.
    const bool allow = allowSwitchOff_;
    allowSwitchOff_ = true;
    // SetIsOn runs handlers that may register or unregister toggles, so the loop walks a copy.
    auto snapshot = toggles_;
    for (auto& t : snapshot)
        if (Toggle* other = t.get(); other && other != toggle) other->SetIsOn(false);
    allowSwitchOff_ = allow;
}

bool ToggleGroup::CanSwitchOff(const Toggle* toggle) const {
    if (allowSwitchOff_) return true;
    // The last toggle on stays on.
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [&](const Ref<Toggle>& t) { return t && t.get() != toggle && t->isOn(); });
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allow = allowSwitchOff_;
    // Without this, CanSwitchOff would refuse the last toggle still on.
    allowSwitchOff_ = true;
    auto snapshot = toggles_;
    for (auto& t : snapshot)
        if (Toggle* toggle = t.get()) toggle->SetIsOn(false);
    allowSwitchOff_ = allow;
}

}  // namespace engine
