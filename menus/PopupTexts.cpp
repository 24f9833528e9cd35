#include "menus/PopupTexts.h"

#if __has_include("services/LocalizationTool/LocalizationController.h")
#include "services/LocalizationTool/LocalizationController.h"
#define QM_POPUPS_LOCALIZE(key) ::qm::localization::LocalizationController::Localize(key)
#elif __has_include("services/LocalizationController.h")
#include "services/LocalizationController.h"
#define QM_POPUPS_LOCALIZE(key) ::qm::LocalizationController::Localize(key)
#endif

namespace qm {

std::string LocalizePopupLabel(const std::string& key) {
#ifdef QM_POPUPS_LOCALIZE
    return QM_POPUPS_LOCALIZE(key);
#else
    // Localisation call site: the service is not in the tree yet.
    return key;
#endif
}

}  // namespace qm
