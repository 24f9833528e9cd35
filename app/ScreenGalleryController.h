#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "framework/Controller.h"
#include "services/Tutorial/TutorialLibrary.h"

namespace qm {
class TutorialBaseScript;
}

namespace qm::app {

// A developer screen that opens every shared popup, the loading screen and a toast, and
// switches the theme and the language, so they can be looked at in a window or driven by a
// script. Each action logs "Gallery <action>".
class ScreenGalleryController : public Controller {
  public:
    static constexpr const char* kSceneName = "DGalleryScreen";
    std::string SceneName() const override { return kSceneName; }
    void OnKeyBack() override {}
    void OnShown() override;

    void ShowMessage();
    void ShowQuestion();
    void ShowLockedStory();
    void ShowReward();
    void ShowLoading();
    void ShowToast();
    void NextTheme();
    void NextLanguage();
    // Completes the tutorial on screen, or shows the next one over `target`.
    void NextTutorial(engine::GameObject& target);

  private:
    TutorialLibrary m_Tutorials;
    engine::Ref<TutorialBaseScript> m_Tutorial;
    size_t m_NextTutorial = 0;
};

}  // namespace qm::app
