#include "app/SdlLoopHost.h"

#include <SDL.h>

#include <thread>

#include "engine/Engine.h"

namespace qm::app {

namespace {
constexpr std::chrono::duration<double> kFrame{1.0 / 60.0};
}

SdlLoopHost::SdlLoopHost(engine::Engine& engine) : pump_(engine.input(), engine.application(), engine.device()) {}

void SdlLoopHost::PollEvents() { pump_.Poll(); }

void SdlLoopHost::WaitForEvents(std::chrono::milliseconds timeout) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(timeout.count()))) {
        pump_.Handle(e);
        pump_.Poll();
    }
    // Frames paced again after a wait start from now rather than rush to catch up.
    next_ = std::chrono::steady_clock::now();
}

void SdlLoopHost::PaceFrame() {
    // Sleep the rest of the frame; after a long stall start afresh rather than rush.
    next_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(kFrame);
    const auto now = std::chrono::steady_clock::now();
    if (next_ > now)
        std::this_thread::sleep_until(next_);
    else
        next_ = now;
}

}  // namespace qm::app
