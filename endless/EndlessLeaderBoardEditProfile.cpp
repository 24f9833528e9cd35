/*
 * Edits the player's name and avatar as a draft that reaches the record only through OnOk.
 * SetParts wires the widgets, then Open fills them from the stored profile and notes which sprite
 * each avatar button shows. ChooseAvatar depends on that map, so Open has to run before a choice
 * can count. OnOk saves, tells the listeners and hides the editor.
 */
#include "endless/EndlessLeaderBoardEditProfile.h"

#include "analytics/FirebaseManager.h"
#include "endless/EndlessLeaderBoard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace qm {

void EndlessLeaderBoardEditProfile::SetParts(const Parts& parts) {
    allAvatar_.clear();
    for (engine::Button* b : parts.allAvatar) allAvatar_.emplace_back(b);
    editField_ = parts.editField;
    ok_ = parts.ok;
    currentAva_ = parts.currentAva;
    // Drops the earlier connections, so calling this again does not make one click act twice.
    connections_.clear();
    engine::Ref<EndlessLeaderBoardEditProfile> self(this);
    for (engine::Button* b : parts.allAvatar) {
        engine::Ref<engine::Button> button(b);
        connections_.emplace_back(b->onClick.Connect([self, button] {
            if (self && button) self->ChooseAvatar(button.get());
        }));
    }
    if (auto* field = editField_.get())
        connections_.emplace_back(field->onEndEdit.Connect([self](std::string text) {
            if (self) self->OnEndEdit(text);
        }));
    if (auto* ok = ok_.get())
        connections_.emplace_back(ok->onClick.Connect([self] {
            if (self) self->OnOk();
        }));
}

// Starts each draft afresh from the record, so choices left from an unconfirmed edit are
// forgotten.
void EndlessLeaderBoardEditProfile::Open() {
    gameObject().SetActive(true);
    const Player& player = EndlessLeaderBoard::PlayerInstance();
    if (auto* field = editField_.get()) field->SetTextWithoutNotify(player.name);
    currentAvaID_ = player.avatarID;
    isChangeAva_ = false;
    if (auto* current = currentAva_.get())
        if (auto sprite = EndlessLeaderBoard::GetAvatar(player.avatarID)) current->SetSprite(sprite);
    buttonAva_.clear();
    for (const auto& ref : allAvatar_)
        if (auto* button = ref.get())
            if (auto* image = button->gameObject().GetComponentInChildren<engine::Image>(true))
                buttonAva_[button] = image->sprite();
}

// Takes the avatar number from the last character of the button's sprite name: "avatar_3" gives
// '3' - '0' = 3. One digit is enough for the numbers 0 to 6. A button without a sprite or a final
// digit changes nothing.
void EndlessLeaderBoardEditProfile::ChooseAvatar(engine::Button* button) {
    auto it = buttonAva_.find(button);
    if (it == buttonAva_.end() || !it->second || it->second->name.empty()) return;
    const char last = it->second->name.back();
    if (last < '0' || last > '9') return;
    currentAvaID_ = last - '0';
    if (auto* current = currentAva_.get()) current->SetSprite(it->second);
    isChangeAva_ = true;
}

void EndlessLeaderBoardEditProfile::OnEndEdit(const std::string& text) {
    if (EndlessLeaderBoard::IsAcceptableName(text)) return;
    // Puts the stored name back without raising the field's own events.
    if (auto* field = editField_.get()) field->SetTextWithoutNotify(EndlessLeaderBoard::PlayerInstance().name);
}

void EndlessLeaderBoardEditProfile::OnOk() {
    auto* field = editField_.get();
    const std::string name = field ? field->text() : EndlessLeaderBoard::PlayerInstance().name;
    // A field still being edited has not been checked yet: a refused name keeps the old one.
    if (!EndlessLeaderBoard::ChangeProfile(name, currentAvaID_))
        EndlessLeaderBoard::ChangeProfile(EndlessLeaderBoard::PlayerInstance().name, currentAvaID_);
    const Player& player = EndlessLeaderBoard::PlayerInstance();
    engine::Log::Info("Leaderboard profile: name \"{}\", avatar {}", player.name, player.avatarID);
    // Fired after the save, so listeners such as the player's row read the new name and avatar.
    onConfirmChangeProfile.Invoke();
    if (isChangeAva_) FirebaseManager::LogEvent("DOD_LeaderBoard_EditProfile_ChangeAva", "avatar_id", currentAvaID_);
    gameObject().SetActive(false);
}

}  // namespace qm
