/*
 * Checks how the game loop behaves while the application is paused. A scripted host takes the
 * window's place and changes the application's state from inside its event calls. The host and a
 * canvas that records its draws write into one shared list, so the order of events, drawing and
 * pacing is compared as a whole.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameLoop.h"
#include "engine/platform/Application.h"
#include "engine/render/CanvasDrawable.h"
#include "engine/render/RenderPipeline.h"
#include "tests/support/HeadlessTest.h"

namespace qm::app {
namespace {

// Stands in for the window: each round of events runs the test's handler; every call is
// written down with the frames drawn in between.
class ScriptedHost final : public LoopHost {
public:
    ScriptedHost(std::vector<std::string>& calls, std::function<void(int round)> events)
        : calls_(calls), events_(std::move(events)) {}
    void PollEvents() override {
        calls_.push_back("poll");
        // Polling and waiting share one count that starts at 1, so a test names a round without
        // caring which of the two calls served it.
        events_(++round_);
    }
    void WaitForEvents(std::chrono::milliseconds timeout) override {
        calls_.push_back("wait " + std::to_string(timeout.count()));
        events_(++round_);
    }
    void PaceFrame() override { calls_.push_back("pace"); }

private:
    std::vector<std::string>& calls_;
    std::function<void(int)> events_;
    int round_ = 0;
};

struct DrawCounter final : engine::ICanvasDrawable {
    explicit DrawCounter(std::vector<std::string>& calls) : calls(calls) {}
    const engine::Camera* targetCamera() const override { return nullptr; }
    int drawSortingOrder() const override { return 0; }
    void Draw(engine::DrawList&) override { calls.push_back("draw"); }
    std::vector<std::string>& calls;
};

class GameLoopTest : public engine::testing::HeadlessTest {
protected:
    void Configure(engine::EngineConfig& config) override {
        config.render = true;
        config.screenWidth = 32;
        config.screenHeight = 32;
    }
};

TEST_F(GameLoopTest, APausedGameDrawsNothingAndWaitsForEventsInsteadOfHoldingTheFrameRate) {
    std::vector<std::string> calls;
    DrawCounter counter(calls);
    engine().pipeline().AddCanvas(&counter);
    auto& app = engine().application();
    // Round 2 minimises the window, round 4 restores it.
    auto host = std::make_unique<ScriptedHost>(calls, [&](int round) {
        if (round == 2) app.Pause(true);
        if (round == 4) app.Pause(false);
    });
    GameLoop loop(engine(), std::move(host), 5);
    EXPECT_EQ(loop.Run(nullptr), GameLoop::kExitOk);
    // The counter is a local of this test while the pipeline belongs to the fixture's engine, so
    // it is taken out before its scope ends.
    engine().pipeline().RemoveCanvas(&counter);

    // The state at the start of a frame picks poll or wait, the state after its events decides on
    // draw and pace: frame 2 polls and then draws nothing, frame 4 waits and then draws.
    const std::string wait = "wait " + std::to_string(GameLoop::kPausedWait.count());
    EXPECT_EQ(calls, (std::vector<std::string>{"poll", "draw", "pace",  // running
                                               "poll",                  // minimised in this round
                                               wait,                    // nothing to draw, no pace
                                               wait, "draw", "pace",    // restored while waiting
                                               "poll", "draw", "pace"}));
    // Frames 2 and 3 drew nothing but count towards the limit of 5.
    EXPECT_EQ(loop.framesRun(), 5);
}

TEST_F(GameLoopTest, AQuitArrivingWhilePausedEndsTheWait) {
    std::vector<std::string> calls;
    auto& app = engine().application();
    auto host = std::make_unique<ScriptedHost>(calls, [&](int round) {
        if (round == 1) app.Pause(true);
        if (round == 3) app.Quit();
    });
    GameLoop loop(engine(), std::move(host), 100);
    loop.Run(nullptr);
    // Round 1 pauses, round 2 changes nothing and round 3 quits, so the run ends far below its
    // limit of 100.
    EXPECT_EQ(loop.framesRun(), 3);
    EXPECT_TRUE(app.quitRequested());
}

}  // namespace
}  // namespace qm::app
