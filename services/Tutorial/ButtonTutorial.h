#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace qm {

class TutorialItem;

// Completes the tutorial of the TutorialItem on the same object when its button is clicked.
// A Button on the object calls OnClick by itself.
class ButtonTutorial : public engine::Component {
public:
    engine::Ref<TutorialItem> m_Master;

    void OnClick();

    void OnEnable() override;

private:
    bool lookedUp_ = false;
    engine::ScopedConnection click_;
};

}  // namespace qm
