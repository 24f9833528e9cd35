/*
 * Connects one run to the screen system: SetRun supplies it, Start hands it the stage, and replay
 * or Back loads a screen through Manager.
 */
#include "endless/MiniGameController.h"

#include "ads/AdPlacement.h"
#include "ads/AdsManager.h"
#include "endless/EndlessController.h"
#include "endless/ModeSelectController.h"
#include "engine/core/GameObject.h"
#include "framework/Manager.h"

namespace qm {

void MiniGameController::SetRun(EndlessController* run) {
    run_ = run;
    if (run_ && run_->camera()) SetCamera(run_->camera());
}

void MiniGameController::Start() {
    // A call without a run leaves started_ false, so a later Start can still set it up.
    if (started_ || !run_) return;
    started_ = true;
    // A fresh screen, so a fresh run with a new field.
    playAgain_ = run_->playAgain.Connect([] { Manager::Load(MINIGAME_SCENE_NAME); });
    run_->Setup(stageData);
}

void MiniGameController::OnShown() {
    Controller::OnShown();
    AdsManager::Instance().ShowBanner(AdPlacement::GameBanner, {});
}

void MiniGameController::OnKeyBack() {
    // Ignores the key while another controller is on top.
    if (Manager::TopController() != this || !run_) return;
    run_->ClickBack();
}

void MiniGameController::Back() { Manager::Load(ModeSelectController::STAGE_SELECT); }

}  // namespace qm
