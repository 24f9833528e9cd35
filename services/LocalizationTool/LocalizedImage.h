#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine {
struct Sprite;
}

namespace qm::localization {

// Shows a Vietnamese or an English picture on its Image each time it becomes active; other
// languages keep the authored picture. The image then takes its picture's native size.
class LocalizedImage : public engine::Component {
public:
    std::shared_ptr<const engine::Sprite> m_VietnameseSprite;
    std::shared_ptr<const engine::Sprite> m_EnglishSprite;
    void OnEnable() override;
};

}  // namespace qm::localization
