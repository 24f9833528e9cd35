/*
 * Keeps the hover, press and selection flags of a control and tints its target graphic to match.
 * Event handlers change a flag and then call ApplyState, which derives one state from the flags
 * and repaints when it differs from the last one applied. LateUpdate repeats that check to catch
 * changes that come without an event. Subclasses that override the handlers must call these
 * versions to keep the flags right.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic_) SetTargetGraphic(GetComponent<Graphic>());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The old graphic gets its own colour back before it is let go. This must precede reading
    // baseColor_: if the same graphic is set again, its tinted colour would otherwise become the
    // base.
    if (Graphic* old = targetGraphic_.get(); old && appliedOnce_) old->SetColor(baseColor_);
    targetGraphic_ = graphic;
    if (graphic) baseColor_ = graphic->color();
    appliedOnce_ = false;
    ApplyState(true);
}

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) {
        // Dropping the press here keeps the control from showing Pressed if it is made
        // interactable again before the release.
        pointerDown_ = false;
        if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    ApplyState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::EffectiveInteractable(gameObject());
}

SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the priority: a selected control under the pointer reports
    // Selected, not Highlighted.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyState(bool force) {
    const SelectionState state = currentSelectionState();
    if (!force && appliedOnce_ && state == applied_) return;
    applied_ = state;
    Graphic* g = targetGraphic_.get();
    if (!g || transition_ != Transition::ColorTint) return;
    Color tint = colors_.normalColor;
    switch (state) {
        case SelectionState::Normal: tint = colors_.normalColor; break;
        case SelectionState::Highlighted: tint = colors_.highlightedColor; break;
        case SelectionState::Pressed: tint = colors_.pressedColor; break;
        case SelectionState::Selected: tint = colors_.selectedColor; break;
        case SelectionState::Disabled: tint = colors_.disabledColor; break;
    }
    const float m = colors_.colorMultiplier;
    Color scaled{std::min(1.f, tint.r * m), std::min(1.f, tint.g * m), std::min(1.f, tint.b * m),
                 std::min(1.f, tint.a * m)};
    // Starts from baseColor_ rather than the graphic's current colour, so tints don't pile up: a
    // base red of 0.5 pressed at 0.78 gives 0.39 each time.
    g->SetColor(baseColor_ * scaled);
    appliedOnce_ = true;
}

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    hasSelection_ = false;
    ApplyState(true);
}

// Canvas groups above may change at any time; the tint follows them.
void Selectable::LateUpdate() { ApplyState(); }

void Selectable::Select() {
    if (auto* es = EventSystem::current(); es && !es->alreadySelecting()) es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData& /*data*/) {
    if (!IsInteractable()) return;
    // Set before Select, so an OnSelect arriving during that call already resolves to Pressed.
    pointerDown_ = true;
    Select();
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& /*data*/) {
    // Cleared without asking IsInteractable, so a control disabled during a press is not left held
    // down.
    pointerDown_ = false;
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData& /*data*/) {
    pointerInside_ = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData& /*data*/) {
    pointerInside_ = false;
    ApplyState();
}

void Selectable::OnSelect() {
    hasSelection_ = true;
    ApplyState();
}

void Selectable::OnDeselect() {
    hasSelection_ = false;
    ApplyState();
}

}  // namespace engine
