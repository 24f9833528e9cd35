#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Image;
class InputField;
struct Sprite;
}  // namespace engine

namespace qm {

// The panel that changes the player's name and avatar. Opening it shows the current ones;
// an avatar button chooses its picture; a name that is empty, blank or longer than 15
// characters puts the current name back in the field; Ok stores both and closes the panel.
class EndlessLeaderBoardEditProfile : public engine::Component {
public:
    struct Parts {
        std::vector<engine::Button*> allAvatar;
        engine::InputField* editField = nullptr;
        engine::Button* ok = nullptr;
        engine::Image* currentAva = nullptr;
    };
    void SetParts(const Parts& parts);

    // Shows the panel with the player's name and avatar.
    void Open();
    void ChooseAvatar(engine::Button* button);
    void OnEndEdit(const std::string& text);
    void OnOk();

    int currentAvaID() const { return currentAvaID_; }
    bool isChangeAva() const { return isChangeAva_; }

    engine::Event<> onConfirmChangeProfile;

private:
    std::vector<engine::Ref<engine::Button>> allAvatar_;
    std::map<engine::Button*, std::shared_ptr<const engine::Sprite>> buttonAva_;
    engine::Ref<engine::InputField> editField_;
    engine::Ref<engine::Button> ok_;
    engine::Ref<engine::Image> currentAva_;
    std::vector<engine::ScopedConnection> connections_;
    int currentAvaID_ = 0;
    bool isChangeAva_ = false;
};

}  // namespace qm
