#pragma once
#include <cstdint>
#include <string>

namespace qm::app {

// Reads an automation script given on the command line. Only a regular file of bounded size
// is read, so a folder, a device such as /dev/zero or a huge file cannot stall the start.
class ScriptFile {
public:
    static constexpr std::uintmax_t kMaxBytes = 1024 * 1024;

    struct Result {
        std::string text;
        std::string error;  // why it could not be read; empty when it was
        bool ok() const { return error.empty(); }
    };

    static Result Read(const std::string& path);
};

}  // namespace qm::app
