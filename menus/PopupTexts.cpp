/*
 * Looks up a popup label's key through the localisation controller.
 */
#include "menus/PopupTexts.h"

#include "services/LocalizationTool/LocalizationController.h"

namespace qm {

std::string LocalizePopupLabel(const std::string& key) {
    return localization::LocalizationController::Localize(key);
}

}  // namespace qm
