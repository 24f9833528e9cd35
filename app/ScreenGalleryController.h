#pragma once
#include <string>

#include "framework/Controller.h"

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
};

}  // namespace qm::app
