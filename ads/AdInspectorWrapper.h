#pragma once
#include "engine/core/Component.h"

namespace qm {

// A debug button's target: opens the AdMob SDK's ad inspector.
class AdInspectorWrapper : public engine::Component {
public:
    // An inspector that closes with an error has it logged.
    static void OpenAdInspector();
};

}  // namespace qm
