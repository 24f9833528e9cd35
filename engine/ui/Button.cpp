/*
 * Invokes onClick through Guarded when a click reaches an active, enabled and interactable button.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& /*data*/) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Guarded("Button.onClick", [this] { onClick.Invoke(); });
}

}  // namespace engine
