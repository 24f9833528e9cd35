#pragma once
#include "services/Tutorial/TutorialBaseScript.h"

namespace qm::localization {

// A tutorial display whose bubble shows the record's text key in the current language.
class TutorialDisplayLocalized : public TutorialBaseScript {
public:
    void Setup(std::shared_ptr<const TutorialData> data, engine::GameObject* initObject) override;
};

}  // namespace qm::localization
