#include "app/ScreenGalleryController.h"

#include <algorithm>
#include <array>

#include "analytics/ToastMessage.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "framework/LoadingAnywhere.h"
#include "framework/Manager.h"
#include "menus/LockedStoryPopupController.h"
#include "menus/PopupController.h"
#include "menus/PopupData.h"
#include "menus/ReceiveItemPopupController.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "services/LocalizationTool/LocalizationFormat.h"
#include "services/ThemeManager.h"

namespace qm::app {

namespace {

using localization::LocalizationController;

constexpr float kLoadingShownSeconds = 2.0f;
constexpr float kToastSeconds = 2.0f;
constexpr std::array<const char*, 3> kThemes{"default", "christmas", "halloween"};
// One language per script the fonts must cover.
constexpr std::array<const char*, 8> kLanguages{"English", "Arabic", "Thai", "Japanese",
                                                "Russian", "Hebrew", "Korean", "Vietnamese"};

std::string L(const std::string& key) { return LocalizationController::Localize(key); }

void Logged(const char* action) { engine::Log::Info("Gallery {}", action); }

template <std::size_t N>
const char* After(const std::array<const char*, N>& names, const std::string& current) {
    const auto it = std::find(names.begin(), names.end(), current);
    return it == names.end() || it + 1 == names.end() ? names.front() : *(it + 1);
}

}  // namespace

void ScreenGalleryController::OnShown() { Logged("shown"); }

void ScreenGalleryController::ShowMessage() {
    Logged("message");
    Manager::Add(PopupController::POPUP_SCENE_NAME,
                 PopupData(PopupType::OK, L("Thank you for your feedback!"),
                           [] { Logged("message ok"); }));
}

void ScreenGalleryController::ShowQuestion() {
    Logged("question");
    Manager::Add(PopupController::POPUP_SCENE_NAME,
                 PopupData(PopupType::YES_NO, L("Replay"), L("Complete all stories to unlock"),
                           [] { Logged("question yes"); }, [] { Logged("question no"); }));
}

void ScreenGalleryController::ShowLockedStory() {
    Logged("locked story");
    Manager::Add(LockedStoryPopupController::LOCKEDSTORYPOPUP_SCENE_NAME,
                 PopupData(PopupType::OK, L("Locked"),
                           L("Complete the previous story to unlock this one."), {}, {}));
}

void ScreenGalleryController::ShowReward() {
    Logged("reward");
    Manager::Add(ReceiveItemPopupController::RECEIVEITEMPOPUP_SCENE_NAME,
                 PopupData(PopupType::OK,
                           localization::LocalizationFormat::Format(L("You got {0} free hint"), {"1"}),
                           "x1", [] { Logged("reward claimed"); }, {}));
}

void ScreenGalleryController::ShowLoading() {
    Logged("loading");
    LoadingAnywhere::Show();
    StartTask(
        []() -> engine::Task {
            co_await engine::WaitRealtime{kLoadingShownSeconds};
            LoadingAnywhere::Hide();
            Logged("loading hidden");
        }(),
        "Gallery loading");
}

void ScreenGalleryController::ShowToast() {
    Logged("toast");
    ToastMessage::ShowMessage(L("Well done!"), kToastSeconds);
}

void ScreenGalleryController::NextTheme() {
    const char* next = After(kThemes, ThemeManager::CurrentThemeName());
    ThemeManager::SetTheme(next, true);
    engine::Log::Info("Gallery theme {}", next);
}

void ScreenGalleryController::NextLanguage() {
    const char* next = After(kLanguages, LocalizationController::CurrentLanguage());
    LocalizationController::SetLanguage(next);
    engine::Log::Info("Gallery language {}", next);
}

}  // namespace qm::app
