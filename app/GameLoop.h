#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/LoopHost.h"

namespace engine {
class Engine;
}

namespace qm::app {

class ScriptRunner;

// Steps the engine until the game quits, the script ends or the frame cap is reached. The host
// supplies events and holds the frame rate (a window's 60 a second; headless, none). While the
// application is paused (minimised, in the background) the loop draws nothing and, instead of
// holding the frame rate, sleeps until an event arrives or kPausedWait has passed.
class GameLoop {
public:
    // Exit codes of the executable.
    static constexpr int kExitOk = 0;
    static constexpr int kExitScriptFailed = 3;
    static constexpr std::chrono::milliseconds kPausedWait{250};

    GameLoop(engine::Engine& engine, std::unique_ptr<LoopHost> host, std::optional<int64_t> frameCap);

    // Returns the exit code. Components get OnApplicationQuit at the end either way.
    int Run(ScriptRunner* script);
    int64_t framesRun() const { return frames_; }

private:
    engine::Engine& engine_;
    std::unique_ptr<LoopHost> host_;
    std::optional<int64_t> frameCap_;
    int64_t frames_ = 0;
};

}  // namespace qm::app
