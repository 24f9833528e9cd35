#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace qm {

// A button that flips the debug-mode switch.
class DebugModeToggle : public engine::Component {
  public:
    static void ToggleDebugMode();
    void Start() override;

  private:
    engine::ScopedConnection click_;
};

}  // namespace qm
