#pragma once
#include <string>
#include <vector>

namespace qm::app {

// One line of an automation script. Coordinates are screen pixels, origin top-left.
struct ScriptCommand {
    enum class Kind { Wait, Frames, Tap, Down, Move, Up, Drag, Pinch, Wheel, Key, Text, Click, ClickIfShown, WaitFor, Screenshot, Pause, Resume, Quit,
                      TapWanted, TapUnwanted, TapObject };
    Kind kind = Kind::Wait;
    int line = 0;                 // 1-based line in the script
    std::vector<double> numbers;  // numeric arguments in script order
    std::string argument;         // key name, text, label or path
};

}  // namespace qm::app
