/*
 * Wraps the message in a std::runtime_error, which is passed along rather than thrown, and has it
 * logged to the console too.
 */
#include "data/DataReport.h"

#include <stdexcept>

#include "analytics/FirebaseManager.h"

namespace qm {

void DataReport::NonFatal(const std::string& message) {
    FirebaseManager::LogException(std::runtime_error(message), /*logToConsole=*/true);
}

}  // namespace qm
