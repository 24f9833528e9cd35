/*
 * Fills the message popup from its record and turns taps into an OK or cancel answer. SetParts
 * must come before OnActive, which applies the record and connects the buttons. A tap then goes
 * through CloseWith to the shared answer object, and OnHidden lets that object run the matching
 * callback. Parts that are missing are skipped.
 */
#include "menus/PopupController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace qm {

namespace {

void SetShown(engine::Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

// A button's label is the text on its child.
void SetLabel(engine::Button* button, const std::string& label) {
    if (!button || label.empty()) return;
    if (auto* text = button->gameObject().GetComponentInChildren<engine::Text>(true))
        text->SetText(label);
}

}  // namespace

void PopupController::SetParts(const Parts& parts) {
    m_Title = parts.title;
    m_Text = parts.text;
    m_OkButton = parts.okButton;
    m_YesButton = parts.yesButton;
    m_NoButton = parts.noButton;
    m_CloseButton = parts.closeButton;
    m_Background = parts.background;
}

void PopupController::OnActive(const std::any& data) {
    // Without a record the layout and texts stay as built, but the handlers are still attached, so
    // the popup can be closed.
    if (const PopupData* record = m_Answer.Receive(data, SceneName())) ApplyRecord(*record);
    AttachHandlers();
}

void PopupController::ApplyRecord(const PopupData& record) {
    const bool ok = record.type() == PopupType::OK;
    // OK and close show together, as do Yes and No, so okText can go to both OK and Yes below: one
    // of the two is visible.
    SetShown(m_OkButton.get(), ok);
    SetShown(m_CloseButton.get(), ok);
    SetShown(m_YesButton.get(), !ok);
    SetShown(m_NoButton.get(), !ok);
    if (auto* title = m_Title.get()) title->SetText(record.title());
    if (auto* text = m_Text.get()) text->SetText(record.text());
    SetLabel(m_YesButton.get(), record.okText());
    SetLabel(m_OkButton.get(), record.okText());
    SetLabel(m_NoButton.get(), record.cancelText());
}

void PopupController::AttachHandlers() {
    engine::Ref<PopupController> self(this);
    auto connect = [](engine::ScopedConnection& slot, engine::Button* button, auto handler) {
        // Dropping the old connection first keeps one handler per button when the popup is
        // activated again, and none where the button is missing.
        slot.Disconnect();
        if (button) slot = button->onClick.Connect(std::move(handler));
    };
    connect(m_OkClick, m_OkButton.get(), [self] {
        if (self) self->OnOkButton();
    });
    connect(m_YesClick, m_YesButton.get(), [self] {
        if (self) self->OnOkButton();
    });
    connect(m_NoClick, m_NoButton.get(), [self] {
        if (self) self->OnCancelButton();
    });
    // The close button sits only on OK popups, where closing is the same answer as OK.
    connect(m_CloseClick, m_CloseButton.get(), [self] {
        if (self) self->OnOkButton();
    });
    connect(m_BackgroundClick, m_Background.get(), [self] {
        if (self) self->OnBackgroundTap();
    });
}

bool PopupController::CloseWith(bool ok) { return m_Answer.Close(*this, ok); }

void PopupController::OnOkButton() {
    CloseWith(true);
}

void PopupController::OnCancelButton() {
    CloseWith(false);
}

void PopupController::OnBackgroundTap() {
    // A popup with no record counts as an OK one, so a tap beside it still closes it.
    const bool ok = !popupData() || popupData()->type() == PopupType::OK;
    if (ok) CloseWith(true);
}

void PopupController::OnHidden() { m_Answer.RunCallback(); }

}  // namespace qm
