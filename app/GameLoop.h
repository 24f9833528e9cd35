#pragma once
#include <cstdint>
#include <optional>

namespace engine {
class Engine;
}

namespace qm::app {

class ScriptRunner;

// Steps the engine until the game quits, the script ends or the frame cap is reached.
// Windowed, it pumps SDL events and holds 60 frames a second; headless, it runs flat out.
class GameLoop {
public:
    // Exit codes of the executable.
    static constexpr int kExitOk = 0;
    static constexpr int kExitScriptFailed = 3;

    GameLoop(engine::Engine& engine, bool windowed, std::optional<int64_t> frameCap);

    // Returns the exit code. Components get OnApplicationQuit at the end either way.
    int Run(ScriptRunner* script);
    int64_t framesRun() const { return frames_; }

private:
    engine::Engine& engine_;
    bool windowed_;
    std::optional<int64_t> frameCap_;
    int64_t frames_ = 0;
};

}  // namespace qm::app
