#pragma once
#include "engine/core/Component.h"

namespace qm {

// Keeps its object only where it belongs: in development builds, or while debug mode is on.
// The check runs once, when the object is created.
class DebugSwitchActive : public engine::Component {
  public:
    enum class Modes { ShowOnlyInDebugMode = 0, ShowInDebugBuild = 2 };

    explicit DebugSwitchActive(Modes mode = Modes::ShowOnlyInDebugMode) : mode_(mode) {}
    Modes mode() const { return mode_; }

    // Switches the object on or off and returns whether it shows.
    bool CheckCanShow();
    void Awake() override { CheckCanShow(); }

  private:
    Modes mode_;
};

}  // namespace qm
