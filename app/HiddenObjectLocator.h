#pragma once
#include <string>

#include "engine/core/Math.h"

namespace qm::app {

// Where the unfound hidden object NAME of the game screen's picture is drawn, for a script's
// tap: in the open part of the screen (not under the HUD or the wanted strip), or out of view
// with the one-finger drag that brings it towards the middle.
class HiddenObjectLocator {
public:
    struct Result {
        enum class Kind { Visible, OutOfView, Missing };
        Kind kind = Kind::Missing;
        engine::Vec2 at;                    // screen pixels, origin top-left
        engine::Vec2 dragFrom, dragTo;      // for OutOfView
        std::string why;                    // for Missing
    };

    // Parts of the screen the HUD covers, in canvas units of a 1080-wide layout.
    static constexpr float kTopBar = 200, kBottomStrip = 240, kRightColumn = 240, kMargin = 30;

    static Result Find(const std::string& name);
};

}  // namespace qm::app
