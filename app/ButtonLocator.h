#pragma once
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace qm::app {

// Finds the top-most active, interactable button named LABEL, or whose label text is LABEL,
// the way the player would see it: later canvases (by camera depth and sorting order,
// overlays last) and later objects within a canvas are drawn on top.
class ButtonLocator {
public:
    // The button's centre in screen pixels, origin top-left; nothing when no button matches.
    static std::optional<engine::Vec2> FindCenter(const std::string& label);
    // Text without rich-text tags, as the player reads it.
    static std::string PlainText(const std::string& richText);
};

}  // namespace qm::app
