/*
 * Turns the popup's data into its message and its entry animation, then lets the base class log
 * the activation.
 */
#include "framework/samples/DPopupController.h"

#include "engine/ui/Text.h"
#include "framework/SceneAnimation.h"
#include "framework/SceneDefaultAnimation.h"

namespace qm::samples {

void DPopupController::SetMessage(engine::Text* message) {
    message_ = message;
}

void DPopupController::OnActive(const std::any& data) {
    text_ = DataText(data);
    if (auto* message = message_.get()) message->SetText(text_);
    // Each popup of the demo enters its own way.
    if (auto* animation = dynamic_cast<SceneDefaultAnimation*>(Animation.get())) {
        using Type = SceneDefaultAnimation::AnimationType;
        animation->m_AnimationType = text_ == "Popup1"   ? Type::SlideFromBottom
                                     : text_ == "Popup2" ? Type::Scale
                                                         : Type::Fade;
    }
    // Runs last because the base logs through LogName, which returns text_ here; called earlier,
    // it would log the text from before this activation.
    DemoController::OnActive(data);
}

}  // namespace qm::samples
