/*
 * Shows a reward record and reports it taken when the player taps OK or beside the card. SetParts
 * must run before OnActive, which fills in the texts and connects both taps to OnOkButton. That
 * closes the screen with an OK answer, and OnHidden then runs the record's callback.
 */
#include "menus/ReceiveItemPopupController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace qm {

void ReceiveItemPopupController::SetParts(const Parts& parts) {
    m_Title = parts.title;
    m_Text = parts.text;
    m_OkButton = parts.okButton;
    m_Background = parts.background;
}

void ReceiveItemPopupController::OnActive(const std::any& data) {
    if (const PopupData* record = m_Answer.Receive(data, SceneName())) {
        // A Yes/No record is still shown, with the one OK button; its cancel label is not used.
        if (record->type() != PopupType::OK)
            engine::Log::Warning("{} shows one OK button; the Yes/No layout is not offered",
                                 SceneName());
        if (auto* title = m_Title.get()) title->SetText(record->title());
        if (auto* text = m_Text.get()) text->SetText(record->text());
        if (auto* ok = m_OkButton.get(); ok && !record->okText().empty())
            if (auto* label = ok->gameObject().GetComponentInChildren<engine::Text>(true))
                label->SetText(record->okText());
    }
    engine::Ref<ReceiveItemPopupController> self(this);
    // Disconnected first, so activating the screen again does not leave a second handler on a
    // button.
    m_OkClick.Disconnect();
    m_BackgroundClick.Disconnect();
    if (auto* ok = m_OkButton.get())
        m_OkClick = ok->onClick.Connect([self] {
            if (self) self->OnOkButton();
        });
    if (auto* background = m_Background.get())
        m_BackgroundClick = background->onClick.Connect([self] {
            if (self) self->OnBackgroundTap();
        });
}

void ReceiveItemPopupController::OnOkButton() { m_Answer.Close(*this, true); }

void ReceiveItemPopupController::OnHidden() { m_Answer.RunCallback(); }

}  // namespace qm
