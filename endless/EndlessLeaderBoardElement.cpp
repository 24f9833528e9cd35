/*
 * Fills one row of the leaderboard from an entry. Setup notes whether the entry is the player's
 * and draws it through Show; RefreshPlayerDisplay goes through Show again with the current player
 * data, and does nothing on a bot's row. Ranks, pictures and claimed gifts are asked of
 * EndlessLeaderBoard, and a widget left null in the parts is skipped.
 */
#include "endless/EndlessLeaderBoardElement.h"

#include <algorithm>

#include "endless/EndlessLeaderBoard.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace qm {

namespace {

bool Claimed(int rank) {
    const std::vector<int>& claimed = EndlessLeaderBoard::ClaimedReward();
    return std::find(claimed.begin(), claimed.end(), rank) != claimed.end();
}

// Without a sprite the object is hidden, so a picture from an earlier call can't stay on screen.
void SetPicture(engine::Image* image, std::shared_ptr<const engine::Sprite> sprite) {
    if (!image) return;
    image->gameObject().SetActive(sprite != nullptr);
    if (sprite) image->SetSprite(std::move(sprite));
}

}  // namespace

void EndlessLeaderBoardElement::SetParts(const Parts& parts) {
    playerName_ = parts.playerName;
    score_ = parts.score;
    textRanking_ = parts.textRanking;
    medal_ = parts.medal;
    avatar_ = parts.avatar;
    reward_ = parts.reward;
    background_ = parts.background;
    playerTint_ = parts.playerTint;
}

// isPlayer_ must be set before Show, which reads it to choose the gift.
void EndlessLeaderBoardElement::Setup(const IPlayer& entry) {
    isPlayer_ = dynamic_cast<const Player*>(&entry) != nullptr;
    if (auto* back = background_.get(); back && isPlayer_) back->SetColor(playerTint_);
    Show(entry);
    // Follows Show because Show sets ranking_. Ranks 1 to 3 blank the text and leave the place to
    // the medal; rank 4 reads "4".
    if (auto* rank = textRanking_.get()) rank->SetText(ranking_ <= 3 ? "" : std::to_string(ranking_));
}

void EndlessLeaderBoardElement::RefreshPlayerDisplay() {
    if (isPlayer_) Show(EndlessLeaderBoard::PlayerInstance());
}

void EndlessLeaderBoardElement::Show(const IPlayer& entry) {
    ranking_ = EndlessLeaderBoard::GetRanking(entry);
    if (auto* name = playerName_.get()) name->SetText(entry.Name());
    if (auto* score = score_.get()) score->SetText(std::to_string(entry.Score()));
    SetPicture(medal_.get(), EndlessLeaderBoard::GetMedal(ranking_));
    SetPicture(avatar_.get(), EndlessLeaderBoard::GetAvatar(entry.AvatarID()));
    // The claimed list belongs to the player: with 2 in it, a bot at rank 2 still passes false
    // here.
    SetPicture(reward_.get(),
               EndlessLeaderBoard::GetSpriteReward(ranking_, isPlayer_ && Claimed(ranking_), false));
}

}  // namespace qm
