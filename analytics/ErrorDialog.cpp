/*
 * Forwards text edits to the referenced text widget, if there is one, and handles the object's
 * persistence and removal.
 */
#include "analytics/ErrorDialog.h"

#include "analytics/CommonFunctions.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace qm {

void ErrorDialog::Start() {
    CommonFunctions::SetRootThenDontDestroy(gameObject());
}

void ErrorDialog::SetText(const std::string& text) {
    if (errorText_) errorText_->SetText(text);
}

void ErrorDialog::AddText(const std::string& text) {
    if (errorText_) errorText_->SetText(errorText_->text() + text);
}

std::string ErrorDialog::text() const {
    return errorText_ ? errorText_->text() : std::string();
}

void ErrorDialog::Close() {
    // A repeated Close does nothing while the first destruction request is still pending.
    if (!gameObject().IsDestroyRequested()) engine::GameObject::Destroy(&gameObject());
}

}  // namespace qm
