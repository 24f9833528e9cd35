#pragma once
#include <string>
#include <vector>

#include "app/Options.h"

namespace qm::app {

// Parses and validates "quillmoor [options]". Options take their value as the next argument
// or after "=" ("--frames 10", "--frames=10").
class CommandLine {
public:
    struct Result {
        Options options;
        std::string error;  // one line; empty when the command line is good
        bool ok() const { return error.empty(); }
    };

    // args excludes the program name.
    static Result Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace qm::app
