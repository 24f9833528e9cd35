/*
 * Runs an engine without window, drawing or sound, one frame at a time, and records what is logged
 * meanwhile. SetUp makes the engine and TearDown destroys it, so the stepping and input helpers
 * work only between the two. Input is queued with Feed and takes effect on the next Step, which is
 * why Tap and Key run frames themselves. The captured lines may be written from other threads, so
 * a mutex guards each access to them.
 */
#include "tests/support/HeadlessTest.h"

#include <algorithm>
#include <cstdlib>

#include "engine/input/Input.h"

namespace engine::testing {

LogCapture::LogCapture() {
    // The listener holds the store by shared pointer and not through this, so a call still running
    // when the capture is destroyed writes to living memory.
    connection_ = Log::AddListener([store = store_](const std::string& m, const std::string&, LogType t) {
        std::lock_guard lock(store->mutex);
        store->lines.push_back({t, m});
    });
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(store_->mutex);
    return store_->lines;
}

void LogCapture::Clear() {
    std::lock_guard lock(store_->mutex);
    store_->lines.clear();
}

// match runs with the mutex held. It must not log or call back into the capture, since the mutex
// is not recursive.
bool LogCapture::Any(const std::function<bool(const Line&)>& match) const {
    std::lock_guard lock(store_->mutex);
    return std::any_of(store_->lines.begin(), store_->lines.end(), match);
}

bool LogCapture::Contains(const std::string& text, LogType type) const {
    return Any([&](const Line& l) { return l.type == type && l.message.find(text) != std::string::npos; });
}

bool LogCapture::Contains(const std::string& text) const {
    return Any([&](const Line& l) { return l.message.find(text) != std::string::npos; });
}

std::vector<std::string> LogCapture::Messages(LogType type) const {
    std::lock_guard lock(store_->mutex);
    std::vector<std::string> out;
    for (auto& l : store_->lines)
        if (l.type == type) out.push_back(l.message);
    return out;
}

HeadlessTest::HeadlessTest() {
    // No display, no sound card: tests always use SDL's dummy drivers unless told otherwise.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::SetEcho(false);
}

HeadlessTest::~HeadlessTest() { Log::SetEcho(true); }

void HeadlessTest::SetUp() {
    EngineConfig config;
    config.headless = true;
    config.render = false;
    config.audio = false;
    config.dataDir = dataDir_.str();
    // Runs after the defaults and before the engine is made, so an override can change any of
    // them.
    Configure(config);
    engine_ = std::make_unique<Engine>(config);
}

void HeadlessTest::TearDown() { engine_.reset(); }

void HeadlessTest::RunFrames(int n) {
    for (int i = 0; i < n; ++i) engine_->Step();
}

void HeadlessTest::RunSeconds(double seconds) {
    // Rounds to the nearest frame: with a step of 1/60, 1 second gives 60 frames and 0.02 gives 1.
    int frames = static_cast<int>(seconds / engine_->config().fixedStep + 0.5);
    RunFrames(std::max(1, frames));
}

void HeadlessTest::Feed(const InputEvent& e) { engine_->input().Feed(e); }

void HeadlessTest::PointerDown(float x, float y, int id) {
    InputEvent e;
    e.type = InputEvent::Type::PointerDown;
    e.position = {x, y};
    e.pointerId = id;
    Feed(e);
}

void HeadlessTest::PointerMove(float x, float y, int id) {
    InputEvent e;
    e.type = InputEvent::Type::PointerMove;
    e.position = {x, y};
    e.pointerId = id;
    Feed(e);
}

void HeadlessTest::PointerUp(float x, float y, int id) {
    InputEvent e;
    e.type = InputEvent::Type::PointerUp;
    e.position = {x, y};
    e.pointerId = id;
    Feed(e);
}

void HeadlessTest::Tap(float x, float y) {
    PointerDown(x, y);
    // The frame in between lets the press be handled before the release arrives.
    RunFrames(1);
    PointerUp(x, y);
    RunFrames(1);
}

void HeadlessTest::Key(const std::string& name) {
    InputEvent down;
    down.type = InputEvent::Type::KeyDown;
    down.key = name;
    Feed(down);
    RunFrames(1);
    InputEvent up = down;
    up.type = InputEvent::Type::KeyUp;
    Feed(up);
    RunFrames(1);
}

}  // namespace engine::testing
