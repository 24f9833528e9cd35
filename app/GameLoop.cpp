#include "app/GameLoop.h"

#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/platform/Application.h"

namespace qm::app {

GameLoop::GameLoop(engine::Engine& engine, std::unique_ptr<LoopHost> host, std::optional<int64_t> frameCap)
    : engine_(engine), host_(std::move(host)), frameCap_(frameCap) {}

int GameLoop::Run(ScriptRunner* script) {
    auto& app = engine_.application();
    int code = kExitOk;
    while (!app.quitRequested() && !(frameCap_ && frames_ >= *frameCap_)) {
        // In the background nothing is drawn, so there is no frame rate to hold: the loop
        // only wakes for events (the restore among them) and now and then for its workers.
        if (app.isPaused())
            host_->WaitForEvents(kPausedWait);
        else
            host_->PollEvents();
        if (script) {
            auto status = script->BeforeFrame();
            if (status == ScriptRunner::Status::Failed) {
                code = kExitScriptFailed;
                break;
            }
            if (status != ScriptRunner::Status::Running) break;
        }
        engine_.Step();  // draws nothing while paused
        ++frames_;
        if (!app.isPaused()) host_->PaceFrame();
    }
    app.Quit();
    return code;
}

}  // namespace qm::app
