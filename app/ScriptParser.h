#pragma once
#include <string>
#include <vector>

#include "app/ScriptCommand.h"

namespace qm::app {

// Turns script text into commands: one per line, "#" starts a comment, blank lines are
// skipped. The first bad line ends parsing with "script line N: ...".
class ScriptParser {
public:
    struct Result {
        std::vector<ScriptCommand> commands;
        std::string error;
        bool ok() const { return error.empty(); }
    };

    static Result Parse(const std::string& text);
    static bool IsKeyName(const std::string& name);
};

}  // namespace qm::app
