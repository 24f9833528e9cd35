/*
 * Carries out the actions of the developer gallery: popups go through the manager, while the
 * loading screen, toasts, themes, languages and tutorials go through their own services. The popup
 * callbacks do nothing but log, which lets a script run be followed in the log. Themes and
 * languages step on from whatever their service reports as current, so no position is kept here.
 * Tutorials do need state: an index for the next one and a reference to the one on screen.
 */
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
#include "services/Tutorial/TutorialBaseScript.h"
#include "services/Tutorial/TutorialManager.h"

namespace qm::app {

namespace {

using localization::LocalizationController;

constexpr float kLoadingShownSeconds = 2.0f;
constexpr float kToastSeconds = 2.0f;
constexpr std::array<const char*, 3> kThemes{"default", "christmas", "halloween"};
// One language per script the fonts must cover.
constexpr std::array<const char*, 8> kLanguages{"English", "Arabic", "Thai", "Japanese",
                                                "Russian", "Hebrew", "Korean", "Vietnamese"};

// Names looked up in m_Tutorials; NextTutorial goes through them in this order.
constexpr std::array<const char*, 5> kTutorials{"zoom", "drag", "radar", "scanner", "free_hint"};

std::string L(const std::string& key) { return LocalizationController::Localize(key); }

void Logged(const char* action) { engine::Log::Info("Gallery {}", action); }

// Returns the name after `current`, wrapping round at the end: "christmas" gives "halloween", and
// "halloween" gives "default". A name that is not in the list also gives the first entry, so an
// unlisted current language leads to "English".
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

// Each answer has its own callback, so the log tells yes from no.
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
    // The lambda must stay without captures. It is a temporary that is destroyed at the end of
    // this statement, while the coroutine resumes about two seconds later, so a captured value
    // would be read after its end.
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

// One button drives two steps: with a tutorial on screen the call finishes it and returns, and
// only the next call shows another. While "zoom" is up, one press closes it and a second brings
// "drag".
void ScreenGalleryController::NextTutorial(engine::GameObject& target) {
    if (TutorialBaseScript* shown = m_Tutorial.get()) {
        engine::Log::Info("Gallery tutorial done");
        shown->OnDoneTutorial();
        m_Tutorial = nullptr;
        return;
    }
    const char* name = kTutorials[m_NextTutorial];
    // The index moves on before the lookup, so a name the library lacks is passed over on the next
    // press instead of blocking the cycle. After "free_hint", (4 + 1) % 5 leads back to 0.
    m_NextTutorial = (m_NextTutorial + 1) % kTutorials.size();
    const auto data = m_Tutorials.Get(name);
    if (!data) return;
    // The gallery shows every bubble again, whatever the player has seen.
    if (TutorialManager::HasSeenTutorial(*data)) TutorialManager::ResetData();
    // ShowTutorial may give nothing, hence the test before Setup. The reference then stays empty
    // and the next press tries the following name.
    m_Tutorial = TutorialManager::ShowTutorial(data, &target);
    if (m_Tutorial) {
        m_Tutorial->Setup(data, &target);
        engine::Log::Info("Gallery tutorial {}", name);
    }
}

}  // namespace qm::app
