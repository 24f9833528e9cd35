#pragma once
#include "endless/EndlessLeaderBoardData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace qm {

// One row of the leaderboard's top ten: medal (or rank number), avatar, name, score and, for
// the top three, the rank's gift box.
class EndlessLeaderBoardElement : public engine::Component {
public:
    struct Parts {
        engine::Text* playerName = nullptr;
        engine::Text* score = nullptr;
        engine::Text* textRanking = nullptr;
        engine::Image* medal = nullptr;
        engine::Image* avatar = nullptr;
        engine::Image* reward = nullptr;
        // The row's back, tinted playerTint on the player's own row.
        engine::Image* background = nullptr;
        engine::Color playerTint = engine::Color::White();
    };
    void SetParts(const Parts& parts);

    void Setup(const IPlayer& entry);
    // The player's row again from the current player data (name, score, rank, medal, avatar,
    // gift), after a profile change or a claimed gift.
    void RefreshPlayerDisplay();

    bool isPlayer() const { return isPlayer_; }
    int ranking() const { return ranking_; }

private:
    void Show(const IPlayer& entry);

    engine::Ref<engine::Text> playerName_, score_, textRanking_;
    engine::Ref<engine::Image> medal_, avatar_, reward_, background_;
    engine::Color playerTint_ = engine::Color::White();
    bool isPlayer_ = false;
    int ranking_ = 0;
};

}  // namespace qm
