#pragma once
#include "engine/core/Component.h"

namespace qm {

// The AdMob debug tools a debug screen offers: the SDK's ad inspector (the test device is set
// by AdmobAddTestDevice).
class AdInspectorWrapper : public engine::Component {
public:
    // An inspector that closes with an error has it logged.
    static void OpenAdInspector();
};

}  // namespace qm
