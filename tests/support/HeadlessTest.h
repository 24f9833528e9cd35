#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputEvent.h"
#include "tests/support/TempDir.h"

namespace engine::testing {

// Records every log line so that tests can assert on messages and their order. Worker threads
// log too, so every read takes the lock and hands back a copy; the lines live as long as a
// listener call still running on a worker when the capture goes.
class LogCapture {
public:
    LogCapture();
    struct Line {
        LogType type;
        std::string message;
    };
    std::vector<Line> lines() const;
    bool Contains(const std::string& text, LogType type) const;
    bool Contains(const std::string& text) const;
    // Messages of the given type, in order.
    std::vector<std::string> Messages(LogType type = LogType::Info) const;
    void Clear();

private:
    bool Any(const std::function<bool(const Line&)>& match) const;

    struct Store {
        std::mutex mutex;
        std::vector<Line> lines;
    };
    std::shared_ptr<Store> store_ = std::make_shared<Store>();
    ScopedConnection connection_;
};

// A headless engine with a fixed 1/60 s step and a temporary data folder, made fresh for
// each test. Frames run only when the test asks.
class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest();
    ~HeadlessTest() override;

    // Override to change the engine before it is made (called from SetUp).
    virtual void Configure(EngineConfig& /*config*/) {}
    void SetUp() override;
    void TearDown() override;

    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    void RunFrames(int n = 1);
    void RunSeconds(double seconds);
    // Runs frames until pred holds or maxFrames have run; returns whether it held.
    template <typename Pred>
    bool RunUntil(Pred pred, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            RunFrames(1);
        }
        return pred();
    }

    // Screen-pixel input (origin top-left), applied on the next frame.
    void Feed(const InputEvent& e);
    void PointerDown(float x, float y, int id = 0);
    void PointerMove(float x, float y, int id = 0);
    void PointerUp(float x, float y, int id = 0);
    void Tap(float x, float y);
    void Key(const std::string& name);

    TempDir dataDir_;
    LogCapture log_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine::testing
