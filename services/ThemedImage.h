#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "services/ImageThemeProperty.h"
#include "services/ThemedItemBase.h"

namespace engine {
class Image;
}

namespace qm {

// Swaps its image's picture for the picture of the same name in the current theme's atlases
// whenever it becomes active (and on OnThemeChanged), and moves to a per-theme position.
class ThemedImage : public ThemedItemBase {
public:
    bool setNativeSizeOnChange = true;
    // The image to theme; the Image on the same object when not set.
    engine::Ref<engine::Image> m_Image;
    std::vector<ImageThemeProperty> customImageProperties;

    void OnEnable() override;
    void OnThemeChanged() override;

private:
    engine::Image* TargetImage();
};

}  // namespace qm
