/*
 * Runs a tutorial for its object: Start checks whether it was seen, Init creates and connects the
 * display, and completion returns through callbackDoneTutorial to HandleOnDoneTutorial, whether
 * DoneTutorial or the display began it. From Init until then the listed images take no touches.
 */
#include "services/Tutorial/TutorialItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "services/Tutorial/TutorialBaseScript.h"
#include "services/Tutorial/TutorialManager.h"

namespace qm {

void TutorialItem::Start() {
    if (!m_Data) {
        engine::Log::Error("TutorialItem on '{}' has no tutorial record", gameObject().name());
        return;
    }
    if (!isDone && TutorialManager::HasSeenTutorial(*m_Data)) {
        isDone = true;
        if (deactivateOnDone) gameObject().SetActive(false);
    } else if (checkOnStart) {
        Init();
    }
}

void TutorialItem::Init() {
    if (isDone || !m_Data || !TutorialManager::CanShowTutorial(*m_Data)) return;
    m_Tut = TutorialManager::ShowTutorial(*this);
    TutorialBaseScript* display = m_Tut.get();
    if (!display) return;
    // Parent first: Setup points the bubble's tail, and that position is worked out in the
    // parent's space.
    display->gameObject().SetParent(gameObject().parent());
    display->Setup(m_Data, &gameObject());
    // Connecting anew drops the earlier link, so a repeated Init still completes once.
    done_ = display->callbackDoneTutorial.Connect([this] { HandleOnDoneTutorial(); });
    SetImagesTakeTouches(false);
}

void TutorialItem::DoneTutorial() {
    TutorialBaseScript* display = m_Tut.get();
    if (isDone || !display) return;
    // Set before the call because the listeners run inside it; a nested DoneTutorial then returns
    // at once. A repeatable item stays open for another Init.
    if (!isRepeatTutorial) isDone = true;
    display->OnDoneTutorial();
}

void TutorialItem::HandleOnDoneTutorial() {
    SetImagesTakeTouches(true);
    onDoneThisTutorial.Invoke();
    if (deactivateOnDone) gameObject().SetActive(false);
}

void TutorialItem::SetImagesTakeTouches(bool on) {
    for (const auto& image : imagesToDisable)
        if (image) image->SetRaycastTarget(on);
}

}  // namespace qm
