#include "services/ThemedImage.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/ThemeManager.h"

namespace qm {

engine::Image* ThemedImage::TargetImage() {
    if (!m_Image) m_Image = GetComponent<engine::Image>();
    return m_Image.get();
}

// Also on every later activation, so a theme chosen while the image was hidden shows when it
// comes back; applying the same theme twice changes nothing.
void ThemedImage::OnEnable() { OnThemeChanged(); }

void ThemedImage::OnThemeChanged() {
    engine::Image* image = TargetImage();
    if (!image) return;
    ThemePtr theme = ThemeManager::CurrentTheme();
    if (const auto& shown = image->sprite(); shown && !shown->name.empty()) {
        if (auto themed = theme->GetImage(shown->name)) {
            image->SetSprite(std::move(themed));
            if (setNativeSizeOnChange) image->SetNativeSize();
        }
    }
    for (auto& property : customImageProperties) {
        if (property.theme != theme->name()) continue;
        if (auto* rect = image->rectTransform()) rect->SetAnchoredPosition(property.anchoredPosition);
        property.InvokeEvent();
        break;
    }
}

}  // namespace qm
