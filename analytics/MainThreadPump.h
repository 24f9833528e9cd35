#pragma once
#include "engine/core/Component.h"

namespace qm {

// Drains the MainThreadDispatcher once per frame from a persistent object, so continuations run
// whichever service objects exist. Ensure() makes it when there is none (main thread only).
class MainThreadPump : public engine::Component {
  public:
    static void Ensure();
    void Awake() override;
    void Update() override;
};

}  // namespace qm
