/*
 * Lets the base class set up the tutorial display, then writes the translated text into its
 * bubble.
 */
#include "services/LocalizationTool/TutorialDisplayLocalized.h"

#include "engine/ui/Text.h"
#include "services/LocalizationTool/LocalizationController.h"

namespace qm::localization {

void TutorialDisplayLocalized::Setup(std::shared_ptr<const TutorialData> data, engine::GameObject* initObject) {
    TutorialBaseScript::Setup(std::move(data), initObject);
    // Tests m_Data because data was moved into the base call and can no longer be used here.
    if (!m_Data || !textDialog) return;
    LocalizationController::ApplyFontLanguage();
    textDialog->SetText(LocalizationController::Localize(m_Data->textDialog));
}

}  // namespace qm::localization
