#include "app/GameLoop.h"

#include <chrono>
#include <memory>
#include <thread>

#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/input/SdlEventPump.h"
#include "engine/platform/Application.h"

namespace qm::app {

namespace {
constexpr std::chrono::duration<double> kWindowedFrame{1.0 / 60.0};
}

GameLoop::GameLoop(engine::Engine& engine, bool windowed, std::optional<int64_t> frameCap)
    : engine_(engine), windowed_(windowed), frameCap_(frameCap) {}

int GameLoop::Run(ScriptRunner* script) {
    auto& app = engine_.application();
    std::unique_ptr<engine::SdlEventPump> pump;
    if (windowed_) pump = std::make_unique<engine::SdlEventPump>(engine_.input(), app, engine_.device());

    int code = kExitOk;
    auto next = std::chrono::steady_clock::now();
    while (!app.quitRequested() && !(frameCap_ && frames_ >= *frameCap_)) {
        if (pump) pump->Poll();
        if (script) {
            auto status = script->BeforeFrame();
            if (status == ScriptRunner::Status::Failed) {
                code = kExitScriptFailed;
                break;
            }
            if (status != ScriptRunner::Status::Running) break;
        }
        engine_.Step();
        ++frames_;
        if (windowed_) {
            // Sleep the rest of the frame; after a long stall start afresh rather than rush.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(kWindowedFrame);
            auto now = std::chrono::steady_clock::now();
            if (next > now)
                std::this_thread::sleep_until(next);
            else
                next = now;
        }
    }
    app.Quit();
    return code;
}

}  // namespace qm::app
