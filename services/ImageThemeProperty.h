#pragma once
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "services/ThemePropertyBase.h"

namespace qm {

struct ImageThemeProperty;
// Raised when a themed image applies its per-theme position.
using ImageThemeChangeEvent = engine::Event<const ImageThemeProperty&>;

// Where a themed image sits under one theme.
struct ImageThemeProperty : ThemePropertyBase {
    engine::Vec2 anchoredPosition;
    ImageThemeChangeEvent imageThemeChangeEvent;

    engine::Vec2 AnchoredPosition() const { return anchoredPosition; }
    void InvokeEvent() { imageThemeChangeEvent.Invoke(*this); }
};

}  // namespace qm
