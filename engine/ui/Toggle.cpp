/*
 * Keeps an on/off value in step with its group and check graphic. Set is the one place that
 * changes the value: it asks the group, stores, tells the group, and raises the event last.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    if (!on && group_ && !group_->CanSwitchOff(this)) return;
    // Stored before the group is told, so handlers of the toggles it switches off already see this
    // one on.
    isOn_ = on;
    if (on && group_) group_->NotifyToggleOn(this);
    UpdateGraphic();
    if (notify) Guarded("Toggle.onValueChanged", [&] { onValueChanged.Invoke(on); });
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    if (auto* old = group_.get()) old->UnregisterToggle(this);
    group_ = group;
    if (group) {
        group->RegisterToggle(this);
        // A toggle that joins while on wins, and the others go off.
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (auto* g = graphic_.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& /*data*/) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

void Toggle::OnDestroy() {
    if (auto* g = group_.get()) g->UnregisterToggle(this);
}

}  // namespace engine
