/*
 * Looks up the text for id on every enable and shows it without formatting, after the font library
 * has been switched.
 */
#include "services/LocalizationTool/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "services/LocalizationTool/LocalizationController.h"

namespace qm::localization {

void LocalizedText::OnEnable() {
    auto* text = GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Error("LocalizedText on '{}': no Text to localise", gameObject().name());
        return;
    }
    LocalizationController::ApplyFontLanguage();
    // Turned off so that markup in a translation is not interpreted as styling.
    text->SetSupportRichText(false);
    text->SetText(LocalizationController::GetString(id));
}

}  // namespace qm::localization
