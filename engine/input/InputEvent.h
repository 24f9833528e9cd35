#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {

// A raw event from the platform (SDL) or from a script. Positions are screen pixels with the
// origin at the top-left corner, y down, as SDL and screenshots have them.
struct InputEvent {
    enum class Type { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Wheel, Text };
    Type type = Type::KeyDown;
    std::string key;        // KeyDown/KeyUp: "escape", "tab", "space", "return", "backspace", "a".."z", ...
    int pointerId = 0;      // 0 = mouse; touch fingers get their own ids
    Vec2 position;          // pointer events and Wheel
    float wheelSteps = 0;   // Wheel: + zooms in
    bool ctrl = false;      // modifier held (ctrl+drag pinches)
    std::string text;       // Text: UTF-8 typed text
};

}  // namespace engine
