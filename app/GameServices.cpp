/*
 * Sets up the error logger first, then has the localisation controller apply the language's font.
 */
#include "app/GameServices.h"

#include "analytics/ErrorLogger.h"
#include "services/LocalizationTool/LocalizationController.h"

namespace qm::app {

void StartGameServices() {
    ErrorLogger::Initialize();
    localization::LocalizationController::ApplyFontLanguage();
}

}  // namespace qm::app
