#pragma once
#include <string>

namespace qm {

// Where the data layer reports content problems that do not stop the game: crash reporting
// as non-fatal exceptions, and the log.
class DataReport {
public:
    static void NonFatal(const std::string& message);
};

}  // namespace qm
