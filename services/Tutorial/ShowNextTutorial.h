#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/Tutorial/TutorialData.h"

namespace qm {

// Shows a given tutorial on request, whatever else shows; a Button on the same object calls
// ShowTutorial by itself.
class ShowNextTutorial : public engine::Component {
public:
    std::shared_ptr<const TutorialData> tutorialData;

    void ShowTutorial();

    void Awake() override;

private:
    engine::ScopedConnection click_;
};

}  // namespace qm
