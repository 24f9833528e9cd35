/*
 * Picks the Image's sprite for the current language whenever the component is enabled, then sizes
 * the Image to whichever sprite it ends up with.
 */
#include "services/LocalizationTool/LocalizedImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "services/LocalizationTool/SupportedLanguage.h"

namespace qm::localization {

void LocalizedImage::OnEnable() {
    auto* image = GetComponent<engine::Image>();
    if (!image) {
        engine::Log::Error("LocalizedImage on '{}': no Image to localise", gameObject().name());
        return;
    }
    const std::string language = LocalizationController::CurrentLanguage();
    // A language without an assigned sprite matches neither branch, so the Image keeps the sprite
    // it already has and is still resized.
    if (language == SupportedLanguage::vietnamese && m_VietnameseSprite) image->SetSprite(m_VietnameseSprite);
    else if (language == SupportedLanguage::english && m_EnglishSprite) image->SetSprite(m_EnglishSprite);
    image->SetNativeSize();
}

}  // namespace qm::localization
