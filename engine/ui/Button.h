#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A selectable that raises onClick when pressed and released on it without a drag.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
