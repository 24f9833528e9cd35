#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace qm::localization {

// Shows the one object authored for the current language (or the default one) and hides the
// others, each time it becomes active.
class LanguageObjectSwap : public engine::Component {
public:
    engine::Ref<engine::GameObject> defaultObject;
    engine::Ref<engine::GameObject> vietnameseObject;
    engine::Ref<engine::GameObject> chineseSimplifiedObject;
    engine::Ref<engine::GameObject> chineseTraditionalObject;
    engine::Ref<engine::GameObject> koreanObject;
    engine::Ref<engine::GameObject> japaneseObject;
    void OnEnable() override;
};

}  // namespace qm::localization
