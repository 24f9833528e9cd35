#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "services/Tutorial/TutorialData.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace qm {

// The display of a tutorial (the bubble), created from its record's template. It reports the
// completion to TutorialManager; destroyed any other way (with its screen, say) it frees the
// slot so that the next tutorial can show.
class TutorialBaseScript : public engine::Component {
public:
    // The bubble text; may be absent.
    engine::Ref<engine::Text> textDialog;
    bool destroyOnDone = true;
    std::shared_ptr<const TutorialData> m_Data;
    // Raised on completion, before the display goes.
    engine::Event<> callbackDoneTutorial;
    bool isUnexpectedDestroy = true;

    // Keeps the record, shows its text as it is written and points a bubble's tail at
    // initObject.
    virtual void Setup(std::shared_ptr<const TutorialData> data, engine::GameObject* initObject);
    // Completes the tutorial unless it is already seen, tells the listeners, and goes when
    // destroyOnDone.
    virtual void OnDoneTutorial();

    void OnDestroy() override;
};

}  // namespace qm
