#pragma once
#include <string>

#include "engine/core/Math.h"

namespace qm {

class EndlessController;

// Finds a picker of the running endless field for a scripted tap, where a finger would reach
// it: its centre on screen, not under the interface, and the top picker at that point.
class EndlessPickerLocator {
public:
    struct Result {
        bool found = false;
        engine::Vec2 center;  // screen pixels, origin top-left
        std::string sprite;   // the picture it shows
        std::string error;    // why none, when not found
    };

    // The run of the current full screen, if it is the mini-game.
    static EndlessController* CurrentRun();
    // The first picker (in field order) that shows the k-th wanted object (1-based).
    static Result FindWanted(int k);
    // The first picker that shows no wanted object.
    static Result FindUnwanted();
    static Result FindWanted(const EndlessController& run, int k);
    static Result FindUnwanted(const EndlessController& run);
};

}  // namespace qm
