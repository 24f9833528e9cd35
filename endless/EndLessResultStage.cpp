/*
 * Presents a finished run and turns the taps on its buttons into the next step. SetParts comes
 * first, storing the widgets and connecting the buttons; ShowResult then reads the score from the
 * controller, updates the leaderboard and opens the panel. Each button does its work in the
 * callback of an ad call: revive and replay go out as events, while home loads the mode selection
 * itself. Three flags keep these paths from overlapping while an ad is pending.
 */
#include "endless/EndLessResultStage.h"

#include <algorithm>

#include "ads/AdPlacement.h"
#include "ads/AdsManager.h"
#include "analytics/FirebaseManager.h"
#include "endless/EndlessController.h"
#include "endless/EndlessLeaderBoard.h"
#include "endless/EndlessTexts.h"
#include "endless/ModeSelectController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/Manager.h"
#include "services/AudioManager.h"

namespace qm {

// Any part may be null: it is tested here and again wherever it is used. The panel is hidden last,
// so it stays out of sight until ShowResult.
void EndLessResultStage::SetParts(const Parts& parts) {
    panel_ = parts.panel;
    group_ = parts.canvasGroup;
    textScore_ = parts.textScore;
    textHighScore_ = parts.textHighScore;
    playAgain_ = parts.playAgain;
    home_ = parts.home;
    revive_ = parts.revive;
    controller_ = parts.controller;
    if (playAgain_) playAgainClick_ = playAgain_->onClick.Connect([this] { ClickPlayAgain(); });
    if (home_) homeClick_ = home_->onClick.Connect([this] { ClickHome(); });
    if (revive_) reviveClick_ = revive_->onClick.Connect([this] { OnClickRevive(); });
    if (panel_) panel_->SetActive(false);
}

bool EndLessResultStage::showing() const { return panel_ && panel_->activeSelf(); }

// Asks the controller each time instead of keeping a copy, so the score after a revive is the
// current one; without a controller it is 0.
int EndLessResultStage::RunScore() const { return controller_ ? controller_->Score() : 0; }

void EndLessResultStage::LogEnd() const {
    FirebaseManager::LogEvent("DOD_Cgame_End", "score_rank", endless_texts::ScoreRank(RunScore()));
}

void EndLessResultStage::ShowResult() {
    FirebaseManager::LogEvent("DOD_Cgame_Dialog_Timeout_Show");
    if (panel_) panel_->SetActive(true);
    if (AudioManager* audio = AudioManager::InstanceIfAlive()) audio->PlaySfx("DODEndgame");
    const int score = RunScore();
    if (textScore_) textScore_->SetText(std::to_string(score));
    EndlessLeaderBoard::SetNumberPlay(EndlessLeaderBoard::NumberPlay() + 1);
    // With a best of 120, a run of 90 leaves 120 and a run of 150 stores 150. The label below
    // reads the stored value afterwards, so a new best shows at once.
    EndlessLeaderBoard::SetHightScore(std::max(EndlessLeaderBoard::HightScore(), score));
    if (textHighScore_) textHighScore_->SetText(endless_texts::HighScore(EndlessLeaderBoard::HightScore()));
    if (revive_) revive_->gameObject().SetActive(canRevive_);
    // While a revive is still on offer the run may go on, so its end is not reported here.
    if (!canRevive_) LogEnd();
    // Cleared only after the button and the log have used it. Nothing sets it again, so a later
    // showing of this panel offers no revive.
    canRevive_ = false;
    leaving_ = false;
    const int rank = EndlessLeaderBoard::GetRanking();
    // Storing the new rank along with the event keeps the same change from being reported at the
    // next showing.
    if (rank != EndlessLeaderBoard::NearestRank()) {
        FirebaseManager::LogEvent("DOD_LeaderBoard_RankChange");
        EndlessLeaderBoard::SetNearestRank(rank);
    }
    engine::Log::Info("endless: run over, score {}, best {}", score, EndlessLeaderBoard::HightScore());
}

void EndLessResultStage::OnClickRevive() {
    if (reviveAsked_ || revived_ || leaving_) return;
    reviveAsked_ = true;
    FirebaseManager::LogEvent("DOD_Cgame_Btn_Revive30s_Tap");
    engine::Ref<EndLessResultStage> self(this);
    AdsManager::Reward(
        [self](bool earned) {
            if (!self) return;
            // Cleared before the reward is judged, so after an unearned ad the player can ask
            // again, replay or go home.
            self->reviveAsked_ = false;
            // Only an earned reward revives, and only once: a late second answer finds it spent.
            if (!earned || self->revived_) {
                engine::Log::Info("endless: no revive, the rewarded ad was not earned");
                return;
            }
            // Set before the task starts, so a tap during the fade wait is already refused.
            self->revived_ = true;
            FirebaseManager::LogEvent("DOD_Cgame_RewardAds_Revive_Done");
            self->StartTask(self->CoRevive(), "Endless revive");
        },
        AdPlacement::ADMOB_GameRevive_MiniDOD_Rewarded, this);
}

// The panel is made transparent first and deactivated only after onRevive has been raised. Alpha
// must return to 1, because ShowResult does not touch it and the next result would otherwise be
// invisible.
engine::Task EndLessResultStage::CoRevive() {
    if (group_) group_->SetAlpha(0);
    co_await engine::WaitSeconds{kReviveFadeSeconds};
    onRevive.Invoke();
    if (group_) group_->SetAlpha(1);
    Hide();
}

void EndLessResultStage::Hide() {
    if (panel_) panel_->SetActive(false);
}

void EndLessResultStage::ClickPlayAgain() {
    // A pending revive blocks leaving, just as leaving blocks a revive. The leaving flag stays set
    // until the next ShowResult.
    if (leaving_ || reviveAsked_) return;
    leaving_ = true;
    engine::Ref<EndLessResultStage> self(this);
    AdsManager::Instance().ShowInterstitialIfDue(AdPlacement::ADMOB_Replay_MiniDOD_Interstitial, [self] {
        if (!self) return;
        self->onPlayAgain.Invoke();
        FirebaseManager::LogEvent("DOD_Cgame_Btn_Replay_Tap");
        self->LogEnd();
        self->Hide();
    });
}

void EndLessResultStage::ClickHome() {
    if (leaving_ || reviveAsked_) return;
    leaving_ = true;
    // The ad may answer later, when this component may be gone, so the callback holds a Ref and
    // tests it.
    engine::Ref<EndLessResultStage> self(this);
    AdsManager::Instance().ShowInterstitialIfDue(AdPlacement::ADMOB_StartQuit_MiniDOD_Interstitial, [self] {
        if (!self) return;
        FirebaseManager::LogEvent("DOD_Cgame_Dialog_Timeout_BtnHome_Tap");
        self->LogEnd();
        Manager::Load(ModeSelectController::MODESELECT_SCENE_NAME);
    });
}

}  // namespace qm
