#pragma once
#include <string>

#include "engine/core/Math.h"

namespace qm::app {

// Where the unfound hidden object NAME of the game screen's picture is drawn, for a script's
// tap: on screen and not under the game screen's own bars, buttons or wanted strip, or else out
// of view with the one-finger drag that brings it towards the middle.
class HiddenObjectLocator {
public:
    struct Result {
        enum class Kind { Visible, OutOfView, Missing, NotReady };
        Kind kind = Kind::Missing;
        engine::Vec2 at;                    // screen pixels, origin top-left
        engine::Vec2 dragFrom, dragTo;      // for OutOfView
        std::string why;                    // for Missing and NotReady
    };

    // Distance kept from the screen's edges, in pixels of a 1080-wide screen.
    static constexpr float kMargin = 30;

    static Result Find(const std::string& name);
};

}  // namespace qm::app
