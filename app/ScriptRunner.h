#pragma once
#include <deque>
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

private:
    using Frame = std::vector<engine::InputEvent>;
    // Queues a command's frames or does it at once; false (error set) when it cannot be done.
    bool Execute(const ScriptCommand& c);
    bool Fail(const ScriptCommand& c, const std::string& what);
    int FramesFor(double seconds) const;
    void QueueEmptyFrames(int count);
    void QueueTap(engine::Vec2 at);

    engine::Engine& engine_;
    std::vector<ScriptCommand> commands_;
    double frameStep_;
    size_t next_ = 0;
    std::deque<Frame> frames_;
    bool pointerDown_ = false;
    engine::Vec2 pointer_;
    bool quit_ = false;
    std::string error_;
};

}  // namespace qm::app
