/*
 * Hands StartTask a coroutine that waits in real time, then names the loading scene before the
 * first Load.
 */
#include "framework/samples/DMain.h"

#include "engine/core/Task.h"
#include "framework/Manager.h"

namespace qm::samples {

void DMain::Start() {
    StartTask(
        []() -> engine::Task {
            co_await engine::WaitRealtime{1.0};
            Manager::SetLoadingSceneName("DLoading");
            Manager::Load("DTop");
        }(),
        "DMain start-up");
}

}  // namespace qm::samples
