/*
 * Runs the leaderboard screen from opening to closing. OnActive hooks up the close button and
 * calls Setup, which refreshes the bots, reads the ranks, builds the rows and profile and may open
 * a gift popup. Confirming the popup fires onClaimReward, which leads to OnClaimReward, where the
 * hints are paid and the display is renewed. Callbacks hold a Ref to the screen and test it before
 * use.
 */
#include "endless/EndlessLeaderBoardControl.h"

#include "analytics/FirebaseManager.h"
#include "endless/EndlessLeaderBoard.h"
#include "endless/EndlessLeaderBoardEditProfile.h"
#include "endless/EndlessLeaderBoardElement.h"
#include "endless/EndlessLeaderBoardProfile.h"
#include "endless/EndlessLeaderBoardRanking.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "menus/PopupData.h"
#include "menus/ReceiveItemPopupController.h"
#include "services/LocalizationTool/LocalizationController.h"

namespace qm {

// Must run before OnActive, which reads the close button and builds the rows from these parts. A
// part left null is skipped.
void EndlessLeaderBoardControl::SetParts(Parts parts) {
    rectView_ = parts.rectView;
    makeRow_ = std::move(parts.makeRow);
    profile_ = parts.profile;
    editProfile_ = parts.editProfile;
    close_ = parts.close;
}

void EndlessLeaderBoardControl::OnActive(const std::any& /*data*/) {
    engine::Ref<EndlessLeaderBoardControl> self(this);
    if (auto* close = close_.get())
        closeClick_ = close->onClick.Connect([self] {
            if (self) self->Exit();
        });
    Setup();
}

// Hiding the editor this way drops its unconfirmed choices, since only its OK button saves them.
void EndlessLeaderBoardControl::OnKeyBack() {
    if (auto* edit = editProfile_.get(); edit && edit->gameObject().activeSelf()) {
        edit->gameObject().SetActive(false);
        return;
    }
    Exit();
}

void EndlessLeaderBoardControl::Setup() {
    // A second activation would otherwise add the rows again and offer the gift once more.
    if (setUp_) return;
    setUp_ = true;
    // Comes before the ranks are read, since raised bots can push the player down.
    EndlessLeaderBoard::RefreshBot();
    engine::Ref<EndlessLeaderBoardControl> self(this);
    claim_ = onClaimReward.Connect([self] {
        if (self) self->OnClaimReward();
    });

    const auto ranks = EndlessLeaderBoardRanking::ByRank(EndlessLeaderBoard::Data());
    playerRanking_ = EndlessLeaderBoard::GetRanking();
    if (auto* list = rectView_.get(); list && makeRow_) {
        for (int rank = 1; rank <= kRows; ++rank) {
            auto it = ranks.find(rank);
            // A rank that nobody holds makes no row.
            if (it == ranks.end()) continue;
            EndlessLeaderBoardElement* row = makeRow_(*list, rank - 1);
            if (!row) continue;
            row->Setup(*it->second);
            // Reached only when the player is among the listed ranks; otherwise playerRow_ stays
            // empty and later refreshes skip it.
            if (row->isPlayer()) {
                playerRow_ = row;
                if (auto* edit = editProfile_.get()) {
                    engine::Ref<EndlessLeaderBoardElement> rowRef(row);
                    playerRowRefresh_ = edit->onConfirmChangeProfile.Connect([rowRef] {
                        if (rowRef) rowRef->RefreshPlayerDisplay();
                    });
                }
            }
        }
    }
    if (auto* profile = profile_.get()) profile->Setup();
    engine::Log::Info("Leaderboard open: rank {}, best score {}, {} bots, {} refreshes", playerRanking_,
                      EndlessLeaderBoard::HightScore(), EndlessLeaderBoard::AllBots().size(),
                      EndlessLeaderBoard::NumberRefreshBot());

    // Only a lookup: the claim is recorded when the popup's callback runs. A player at rank 2 sees
    // "x10" here.
    hintBonus_ = EndlessLeaderBoard::RankGift(playerRanking_);
    if (hintBonus_ == 0) return;
    PopupData gift(PopupType::OK, localization::LocalizationController::Localize("Congratulation"),
                   "x" + std::to_string(hintBonus_),
                   [self] {
                       if (self) self->onClaimReward.Invoke();
                   },
                   {});
    Manager::Add(ReceiveItemPopupController::RECEIVEITEMPOPUP_SCENE_NAME, gift);
    FirebaseManager::LogEvent("DOD_LeaderBoard_RankGift_Receive", "gift_id", std::to_string(playerRanking_));
}

void EndlessLeaderBoardControl::OnClaimReward() {
    // Pays for the rank found in Setup, the one the popup showed. A second confirmation gets 0 and
    // stops here.
    const int paid = EndlessLeaderBoard::ClaimRankGift(playerRanking_);
    if (paid == 0) return;
    engine::Log::Info("Rank {} gift paid: {} hints", playerRanking_, paid);
    if (auto* profile = profile_.get()) profile->Setup();
    if (auto* row = playerRow_.get()) row->RefreshPlayerDisplay();
}

void EndlessLeaderBoardControl::Exit() {
    engine::Log::Info("Leaderboard closed");
    // Closes only while this screen is on top, so a popup lying over it is not closed in its
    // place.
    if (Manager::TopController() == this) Manager::Close();
}

}  // namespace qm
