#pragma once
#include <string>

#include "engine/core/Math.h"

namespace qm::app {

// Finds the top-most active, interactable button named LABEL, or whose label text is LABEL,
// the way the player would see it: later canvases (by camera depth and sorting order,
// overlays last) and later objects within a canvas are drawn on top. Only a button that a
// finger on its centre would press counts: one under a shield or a popup is covered.
class ButtonLocator {
public:
    struct Result {
        enum class Kind { Pressable, Covered, Missing };
        Kind kind = Kind::Missing;
        engine::Vec2 center;  // screen pixels, origin top-left; set unless Missing
        std::string coveredBy;  // for Covered: what a tap on the centre would reach instead
    };

    static Result Find(const std::string& label);
    // Text without rich-text tags, as the player reads it.
    static std::string PlainText(const std::string& richText);
};

}  // namespace qm::app
