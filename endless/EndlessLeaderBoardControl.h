#pragma once
#include <any>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/Controller.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace qm {

class EndlessLeaderBoardElement;
class EndlessLeaderBoardEditProfile;
class EndlessLeaderBoardProfile;

// The leaderboard screen, opened on top of another with Manager::Add("EndlessLeaderBoard").
// Opening it runs the daily bot refresh, lists the top ten, shows the player's profile and,
// when the player holds a rank of the top three whose gift is still due, offers the gift.
class EndlessLeaderBoardControl : public Controller {
public:
    static constexpr const char* LEADERBOARD_SCENE_NAME = "EndlessLeaderBoard";
    static constexpr int kRows = 10;

    // Makes row `index` (0-based) inside the list.
    using RowFactory = std::function<EndlessLeaderBoardElement*(engine::GameObject& list, int index)>;
    struct Parts {
        engine::GameObject* rectView = nullptr;
        RowFactory makeRow;
        EndlessLeaderBoardProfile* profile = nullptr;
        EndlessLeaderBoardEditProfile* editProfile = nullptr;
        engine::Button* close = nullptr;
    };
    void SetParts(Parts parts);

    std::string SceneName() const override { return LEADERBOARD_SCENE_NAME; }
    void OnActive(const std::any& data) override;
    // The back key closes the profile editor first, then the screen.
    void OnKeyBack() override;

    void Setup();
    void OnClaimReward();
    void Exit();

    int playerRanking() const { return playerRanking_; }
    int hintBonus() const { return hintBonus_; }
    EndlessLeaderBoardElement* playerRow() const { return playerRow_.get(); }

    engine::Event<> onClaimReward;

private:
    engine::Ref<engine::GameObject> rectView_;
    RowFactory makeRow_;
    engine::Ref<EndlessLeaderBoardProfile> profile_;
    engine::Ref<EndlessLeaderBoardEditProfile> editProfile_;
    engine::Ref<engine::Button> close_;
    engine::Ref<EndlessLeaderBoardElement> playerRow_;
    engine::ScopedConnection claim_, closeClick_, playerRowRefresh_;
    int playerRanking_ = 0;
    int hintBonus_ = 0;
    bool setUp_ = false;
};

}  // namespace qm
