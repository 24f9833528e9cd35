/*
 * Turns a Text's own content into a translation key once, then sets the font and the translated
 * text. UpdateText has no effect until Start has captured the key.
 */
#include "services/LocalizationTool/LocalizedTMproDirect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "services/LocalizationTool/LT_Setting.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "services/LocalizationTool/LocalizationFormat.h"

namespace qm::localization {

void LocalizedTMproDirect::Start() {
    auto* text = GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Error("LocalizedTMproDirect on '{}': no Text to localise", gameObject().name());
        return;
    }
    // Must be read before anything writes to the Text, because UpdateText replaces the key on
    // screen with its translation.
    key_ = text->text();
    keyTaken_ = key_;
    LocalizationController::ApplyFontLanguage();
    const LT_Setting& settings = LT_Setting::Instance();
    // When the language has no font, the style preset is not looked up either.
    if (auto font = settings.GetFontTMPCurrentLanguage()) {
        text->SetFont(*font);
        if (!stylePresetTag.empty()) {
            if (const TextStylePreset* preset = settings.GetStylePresetTMPCurrentLanguage(stylePresetTag)) {
                // A preset replaces the language font only when it names one, but its bold flag
                // applies either way.
                if (!preset->fontMaterial.font.empty()) text->SetFont(preset->fontMaterial.font);
                text->SetBold(preset->fontMaterial.bold);
            }
        }
    }
    UpdateText();
}

void LocalizedTMproDirect::UpdateText() {
    auto* text = GetComponent<engine::Text>();
    // keyTaken_ is set even for an empty key, so it tells "no key taken yet" from "the key is
    // empty".
    if (!text || !keyTaken_) return;
    std::string value = LocalizationController::GetString(key_);
    if (hasParam) value = LocalizationFormat::Format(value, paramString);
    text->SetText(std::move(value));
}

}  // namespace qm::localization
