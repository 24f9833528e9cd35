/*
 * Looks up the text for id on every enable, after the font library has been switched to the
 * current language.
 */
#include "services/LocalizationTool/LocalizedTMproText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "services/LocalizationTool/LocalizationFormat.h"

namespace qm::localization {

void LocalizedTMproText::OnEnable() {
    auto* text = GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Error("LocalizedTMproText on '{}': no Text to localise", gameObject().name());
        return;
    }
    LocalizationController::ApplyFontLanguage();
    std::string value = LocalizationController::GetString(id);
    // Only one argument is passed, so a translation that uses "{1}" fails in Format and is shown
    // with its placeholders unfilled.
    if (hasParam) value = LocalizationFormat::Format(value, {std::to_string(param)});
    text->SetText(std::move(value));
}

}  // namespace qm::localization
