/*
 * Fills the player's own panel from EndlessLeaderBoard and opens the profile editor from its
 * button. SetParts has to come before Start, which connects the button it finds, and before Setup,
 * which draws the panel. Setup covers rank, medal, score and gift, and leaves name and avatar to
 * RefreshProfile, which runs again by itself when the editor confirms a change.
 */
#include "endless/EndlessLeaderBoardProfile.h"

#include <algorithm>

#include "analytics/FirebaseManager.h"
#include "endless/EndlessLeaderBoard.h"
#include "endless/EndlessLeaderBoardEditProfile.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace qm {

void EndlessLeaderBoardProfile::SetParts(const Parts& parts) {
    textRank_ = parts.textRank;
    rankContainer_ = parts.rankContainer;
    medal_ = parts.medal;
    avatar_ = parts.avatar;
    playerName_ = parts.playerName;
    score_ = parts.score;
    editProfileBtn_ = parts.editProfileBtn;
    reward_ = parts.reward;
    editProfile_ = parts.editProfile;
}

std::string EndlessLeaderBoardProfile::RankText(int ranking) {
    if (ranking <= 3) return "";
    if (ranking <= 10) return std::to_string(ranking);
    return "Un\nrank";
}

void EndlessLeaderBoardProfile::Start() {
    // The callback holds a Ref and tests it, so a click arriving after the panel is gone does
    // nothing.
    engine::Ref<EndlessLeaderBoardProfile> self(this);
    if (auto* edit = editProfileBtn_.get())
        editClick_ = edit->onClick.Connect([self] {
            if (self) self->OpenEditProfile();
        });
}

void EndlessLeaderBoardProfile::Setup() {
    ranking_ = EndlessLeaderBoard::GetRanking();
    RefreshProfile();
    if (auto* medal = medal_.get()) {
        if (auto sprite = EndlessLeaderBoard::GetMedal(ranking_)) medal->SetSprite(sprite);
    }
    if (auto* text = textRank_.get()) text->SetText(RankText(ranking_));
    // The same limit as in RankText, which is empty up to rank 3: the box appears from rank 4 on.
    if (auto* container = rankContainer_.get()) container->SetActive(ranking_ > 3);
    if (auto* score = score_.get()) score->SetText(std::to_string(EndlessLeaderBoard::HightScore()));
    const std::vector<int>& claimed = EndlessLeaderBoard::ClaimedReward();
    // Gifts are claimed by rank, so only the present rank counts: with 3 claimed and the player
    // now at 2, opened is false.
    const bool opened = std::find(claimed.begin(), claimed.end(), ranking_) != claimed.end();
    if (auto* reward = reward_.get()) {
        auto sprite = EndlessLeaderBoard::GetSpriteReward(ranking_, opened, true);
        reward->gameObject().SetActive(sprite != nullptr);
        if (sprite) reward->SetSprite(sprite);
    }
}

void EndlessLeaderBoardProfile::RefreshProfile() {
    const Player& player = EndlessLeaderBoard::PlayerInstance();
    if (auto* name = playerName_.get()) name->SetText(player.name);
    // An avatarID without a sprite leaves the present picture in place.
    if (auto* avatar = avatar_.get())
        if (auto sprite = EndlessLeaderBoard::GetAvatar(player.avatarID)) avatar->SetSprite(sprite);
}

void EndlessLeaderBoardProfile::OpenEditProfile() {
    auto* edit = editProfile_.get();
    if (!edit) return;
    edit->Open();
    engine::Ref<EndlessLeaderBoardProfile> self(this);
    // The connection is kept in a single member, so opening the editor again replaces the last one
    // instead of adding to it.
    confirmed_ = edit->onConfirmChangeProfile.Connect([self] {
        if (self) self->RefreshProfile();
    });
    FirebaseManager::LogEvent("DOD_LeaderBoard_EditProfile_Tap");
}

}  // namespace qm
