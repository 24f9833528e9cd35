/*
 * Turns a click on the button into completion of the display showing for the neighbouring
 * TutorialItem's record; the item itself is only read.
 */
#include "services/Tutorial/ButtonTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "services/Tutorial/TutorialBaseScript.h"
#include "services/Tutorial/TutorialItem.h"
#include "services/Tutorial/TutorialManager.h"

namespace qm {

void ButtonTutorial::OnEnable() {
    // Activation can happen repeatedly; the flag limits lookup and connection to the first one.
    if (lookedUp_) return;
    lookedUp_ = true;
    m_Master = GetComponent<TutorialItem>();
    if (!m_Master) engine::Log::Error("ButtonTutorial on '{}': no TutorialItem beside it", gameObject().name());
    if (auto* button = GetComponent<engine::Button>()) click_ = button->onClick.Connect([this] { OnClick(); });
}

void ButtonTutorial::OnClick() {
    TutorialItem* master = m_Master.get();
    if (!master || master->isDone || !master->m_Data) return;
    // Looked up at click time, so a null result makes the click do nothing.
    if (TutorialBaseScript* display = TutorialManager::ActiveTutorial(master->m_Data->Id())) display->OnDoneTutorial();
}

}  // namespace qm
