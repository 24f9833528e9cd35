#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace qm {

class EndlessLeaderBoardEditProfile;

// The player's own panel under the list: rank, medal, avatar, name, best score, the rank's
// gift and the button that opens the profile editor.
class EndlessLeaderBoardProfile : public engine::Component {
public:
    struct Parts {
        engine::Text* textRank = nullptr;
        engine::GameObject* rankContainer = nullptr;
        engine::Image* medal = nullptr;
        engine::Image* avatar = nullptr;
        engine::Text* playerName = nullptr;
        engine::Text* score = nullptr;
        engine::Button* editProfileBtn = nullptr;
        engine::Image* reward = nullptr;
        EndlessLeaderBoardEditProfile* editProfile = nullptr;
    };
    void SetParts(const Parts& parts);

    void Start() override;
    void Setup();
    // Avatar and name again, after the editor confirmed a change.
    void RefreshProfile();
    void OpenEditProfile();

    int ranking() const { return ranking_; }
    // "" for ranks 1..3, the number for 4..10, "Un\nrank" below.
    static std::string RankText(int ranking);

private:
    engine::Ref<engine::Text> textRank_, playerName_, score_;
    engine::Ref<engine::GameObject> rankContainer_;
    engine::Ref<engine::Image> medal_, avatar_, reward_;
    engine::Ref<engine::Button> editProfileBtn_;
    engine::Ref<EndlessLeaderBoardEditProfile> editProfile_;
    engine::ScopedConnection editClick_, confirmed_;
    int ranking_ = 0;
};

}  // namespace qm
