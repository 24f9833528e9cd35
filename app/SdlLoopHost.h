#pragma once
#include <chrono>

#include "app/LoopHost.h"
#include "engine/input/SdlEventPump.h"

namespace engine {
class Engine;
}

namespace qm::app {

// A window's loop: SDL's events, and 60 frames a second held on the steady clock.
class SdlLoopHost final : public LoopHost {
public:
    explicit SdlLoopHost(engine::Engine& engine);

    void PollEvents() override;
    void WaitForEvents(std::chrono::milliseconds timeout) override;
    void PaceFrame() override;

private:
    engine::SdlEventPump pump_;
    std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

}  // namespace qm::app
