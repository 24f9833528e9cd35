/*
 * Carries a display from Setup to its end. isUnexpectedDestroy starts true and OnDoneTutorial
 * clears it, which is how OnDestroy tells a completed display from one that went early. Setup has
 * to supply a record first, or completion is refused.
 */
#include "services/Tutorial/TutorialBaseScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "services/Tutorial/BubbleTail.h"
#include "services/Tutorial/TutorialManager.h"

namespace qm {

void TutorialBaseScript::Setup(std::shared_ptr<const TutorialData> data, engine::GameObject* initObject) {
    m_Data = std::move(data);
    if (m_Data && textDialog) textDialog->SetText(m_Data->textDialog);
    if (auto* tail = gameObject().GetComponent<BubbleTail>(); tail && initObject) tail->PointAt(*initObject);
}

void TutorialBaseScript::OnDoneTutorial() {
    if (!m_Data) {
        engine::Log::Error("Tutorial display '{}' was never set up; it cannot complete", gameObject().name());
        return;
    }
    if (TutorialManager::HasSeenTutorial(*m_Data)) return;
    // Cleared before the listeners run, since one of them may destroy the display and OnDestroy
    // would then report an unexpected end.
    isUnexpectedDestroy = false;
    // The record stays alive through the listeners even if one of them drops the display's.
    const std::shared_ptr<const TutorialData> data = m_Data;
    TutorialManager::CompleteTutorial(*data);
    callbackDoneTutorial.Invoke();
    if (destroyOnDone) engine::GameObject::Destroy(&gameObject());
}

void TutorialBaseScript::OnDestroy() {
    if (isUnexpectedDestroy) TutorialManager::OnTutorialEndUnexpected();
}

}  // namespace qm
