#pragma once
#include "engine/core/Component.h"

namespace qm::samples {

// Start-up of the demo: after a second, sets up the loading overlay and opens the home screen.
class DMain : public engine::Component {
  public:
    void Start() override;
};

}  // namespace qm::samples
