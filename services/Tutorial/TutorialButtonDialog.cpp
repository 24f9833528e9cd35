/*
 * Extends the base setup by connecting the target button's click to the inherited OnDoneTutorial.
 */
#include "services/Tutorial/TutorialButtonDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace qm {

void TutorialButtonDialog::Setup(std::shared_ptr<const TutorialData> data, engine::GameObject* initObject) {
    TutorialBaseScript::Setup(std::move(data), initObject);
    m_Button = initObject ? initObject->GetComponent<engine::Button>() : nullptr;
    // The base has already stored the new record, so a link left from an earlier Setup would let
    // the former button complete it.
    if (!m_Button) {
        click_.Disconnect();
        engine::Log::Error("TutorialButtonDialog '{}': no button on '{}' to complete it", gameObject().name(),
                           initObject ? initObject->name() : std::string("nothing"));
        return;
    }
    // Scoped: a second Setup replaces the link, and the display's end cuts it.
    click_ = m_Button->onClick.Connect([this] { OnDoneTutorial(); });
}

}  // namespace qm
