#pragma once
#include "engine/core/Component.h"

namespace qm {

// Sits on a full screen's own camera: when that camera goes with its scene, the manager's
// background camera comes back so the screen is never left undrawn.
class CameraDestroyer : public engine::Component {
  public:
    void OnDestroy() override;
};

}  // namespace qm
