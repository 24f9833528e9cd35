#include "services/Tutorial/ShowNextTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "services/Tutorial/TutorialBaseScript.h"
#include "services/Tutorial/TutorialManager.h"

namespace qm {

void ShowNextTutorial::Awake() {
    if (auto* button = GetComponent<engine::Button>()) click_ = button->onClick.Connect([this] { ShowTutorial(); });
}

void ShowNextTutorial::ShowTutorial() {
    // The display gets its record too: without one it could show no text and never complete.
    if (TutorialBaseScript* display = TutorialManager::ShowTutorial(tutorialData, nullptr))
        display->Setup(tutorialData, nullptr);
}

}  // namespace qm
