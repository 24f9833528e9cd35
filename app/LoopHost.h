#pragma once
#include <chrono>

namespace qm::app {

// What the game loop waits on between frames: the window's events and the frame clock. The
// window has SDL's; headless runs have none; tests script their own.
class LoopHost {
public:
    virtual ~LoopHost() = default;
    // Handles the events waiting now.
    virtual void PollEvents() = 0;
    // Sleeps until an event arrives (handling what has arrived) or the timeout passes.
    virtual void WaitForEvents(std::chrono::milliseconds timeout) = 0;
    // Sleeps out the rest of the frame.
    virtual void PaceFrame() = 0;
};

// Headless: no events to wait for and no frame rate to hold; the game runs flat out.
class HeadlessLoopHost final : public LoopHost {
public:
    void PollEvents() override {}
    void WaitForEvents(std::chrono::milliseconds) override {}
    void PaceFrame() override {}
};

}  // namespace qm::app
