#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptCommand.h"
#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace engine {
class Engine;
}

namespace qm::app {

// Plays script commands into a running engine, one frame at a time. Before each frame the
// game loop calls BeforeFrame, which carries out the commands due now (clicks are looked up
// and screenshots taken at that moment) and feeds the input events of this frame.
class ScriptRunner {
public:
    enum class Status { Running, Finished, Quit, Failed };

    ScriptRunner(engine::Engine& engine, std::vector<ScriptCommand> commands, double frameStep = 1.0 / 60.0);

    Status BeforeFrame();
    // "script line N: ..." once failed.
    const std::string& error() const { return error_; }

    // The finger distance from the centre when a pinch starts, in pixels.
    static constexpr float kPinchStartRadius = 100.0f;
    // tap-object: how many drags may bring an object into view, and their timing.
    static constexpr int kMaxTapObjectDrags = 8;
    static constexpr float kTapObjectZoomSteps = 6;  // wheel steps in when a drag cannot help
    static constexpr double kTapObjectDragSeconds = 0.3;
    static constexpr double kTapObjectSettleSeconds = 0.6;
    // How long tap-object waits for the game screen to open and accept taps.
    static constexpr double kTapObjectWaitSeconds = 10.0;
    // How long wait-for waits for its button, in real time: what it waits for (an ad loading
    // on the ad threads) takes real time, however fast headless frames run.
    static constexpr double kWaitForSeconds = 20.0;
    void SetWaitForLimit(double seconds) { waitForLimit_ = seconds; }

private:
    using Frame = std::vector<engine::InputEvent>;
    // The frames of the command being played, made one at a time as they are due, so that a
    // long wait or drag costs no memory.
    struct Playing {
        int64_t count = 0;
        int64_t next = 0;
        std::function<Frame(int64_t)> frameAt;  // null: empty frames
    };
    // Starts a command's frames or does it at once; false (error set) when it cannot be done.
    bool Execute(const ScriptCommand& c);
    bool Fail(const ScriptCommand& c, const std::string& what);
    int64_t FramesFor(double seconds) const;
    void Play(int64_t count, std::function<Frame(int64_t)> frameAt = {});
    void PlayTap(engine::Vec2 at);

    engine::Engine& engine_;
    std::vector<ScriptCommand> commands_;
    double frameStep_;
    size_t next_ = 0;
    Playing playing_;
    bool pointerDown_ = false;
    engine::Vec2 pointer_;
    bool quit_ = false;
    int tapObjectDrags_ = 0;  // drags made for the tap-object command being played
    int64_t tapObjectWaits_ = 0;  // frames it has waited for the game screen
    engine::Vec2 tapObjectLastAt_{-1, -1};  // where the object was before the last drag
    std::optional<std::chrono::steady_clock::time_point> waitForSince_;  // the wait-for being played
    double waitForLimit_ = kWaitForSeconds;
    std::string error_;
};

}  // namespace qm::app
