#pragma once
#include <string>

namespace qm {

class ILoadingScreen;

// The one loading screen of the run, callable from anywhere: Show() before a heavy
// Manager::Load, Hide() once the new screen is shown. The screen is built from the template
// "LoadingScreen/LoadingScreenByTheme" on first use and reused. State lives in one slot per
// engine that tests clear with ResetForTests().
class LoadingAnywhere {
  public:
    static constexpr const char* kTemplateFolder = "LoadingScreen";
    static constexpr const char* kTemplateName = "LoadingScreenByTheme";
    static constexpr float kDefaultMinimumLoadTime = 1.0f;

    // "LoadingScreen/LoadingScreenByTheme"
    static std::string TemplatePath();

    // Creates the screen once (switched off). A missing template is logged and tried again
    // on the next call.
    static void Init();
    static void Show();
    static void Hide();

    static bool isInitialized();
    // The cached screen, or null before Init or once its object is gone.
    static ILoadingScreen* loadingScreenCached();

    static float MinimumLoadTime();
    static void SetMinimumLoadTime(float seconds);

    static void ResetForTests();
};

}  // namespace qm
