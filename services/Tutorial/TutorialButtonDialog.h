#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "services/Tutorial/TutorialBaseScript.h"

namespace engine {
class Button;
}

namespace qm {

// A display completed by a click on the button it points at.
class TutorialButtonDialog : public TutorialBaseScript {
public:
    // The button of the init object.
    engine::Ref<engine::Button> m_Button;

    void Setup(std::shared_ptr<const TutorialData> data, engine::GameObject* initObject) override;

private:
    engine::ScopedConnection click_;
};

}  // namespace qm
