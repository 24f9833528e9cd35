/*
 * Answers a tap with a task that switches the loading overlay on, waits one real second, switches
 * it off and only then loads DTop.
 */
#include "framework/samples/DGameController.h"

#include "engine/core/Task.h"
#include "framework/Manager.h"

namespace qm::samples {

void DGameController::OnTopClick() {
    StartTask(
        []() -> engine::Task {
            Manager::LoadingAnimation(true);
            co_await engine::WaitRealtime{1.0};
            Manager::LoadingAnimation(false);
            Manager::Load("DTop");
        }(),
        "DGame to DTop");
}

}  // namespace qm::samples
