/*
 * Shows an app-open ad when the game returns from the background. Start asks the switch source,
 * whose answer sets the component's own flag; each return must then pass that flag, the
 * launch-wide override and the skip counter before an ad is shown. A banner on screen is
 * remembered and hidden first, and the close handler requests the next ad and puts the banner
 * back. The override and the counter live in shared state, so other code can set them without
 * holding the component.
 */
#include "ads/ShowAdOnAppResume.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "ads/FirebaseRemoteConfigHelper.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace qm {

namespace {

// Lives for the launch; tests start from nothing.
struct ResumeState {
    bool overrideShowAdOnResume = true;
    int resumeCountWithoutAd = 0;
    ShowAdOnAppResume::ResumeSwitchSource source;
};

ResumeState& State() { return engine::Engine::Current().context<ResumeState>(); }

// The switch as the game ships it: on exactly when remote configuration, once settled with
// success, reads "show_open_ad_resume" as 1.
void AskRemoteConfiguration(std::function<void(bool)> answer) {
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig([answer](engine::Object*, bool success) {
        // A failed fetch answers false without reading the key, and a missing key reads as 0,
        // which is also off.
        answer(success && FirebaseRemoteConfigHelper::GetInt("show_open_ad_resume", 0) == 1);
    });
}

}  // namespace

ShowAdOnAppResume::ResumeSwitchSource& ShowAdOnAppResume::resumeSwitchSource() { return State().source; }
// Calls add up: two of them before a return suppress the ad on two returns.
void ShowAdOnAppResume::SetNotShowAdOnNextResume() { ++State().resumeCountWithoutAd; }
bool ShowAdOnAppResume::overrideShowAdOnResume() { return State().overrideShowAdOnResume; }
void ShowAdOnAppResume::SetOverrideShowAdOnResume(bool show) { State().overrideShowAdOnResume = show; }
int ShowAdOnAppResume::resumeCountWithoutAd() { return State().resumeCountWithoutAd; }
void ShowAdOnAppResume::ResetForTests() { engine::Engine::Current().context().Erase<ResumeState>(); }

void ShowAdOnAppResume::Start() {
    const ResumeSwitchSource source = State().source ? State().source : ResumeSwitchSource(AskRemoteConfiguration);
    engine::Ref<ShowAdOnAppResume> self(this);
    engine::Guarded("ShowAdOnAppResume.resumeSwitchSource", [&] {
        // The answer may come after the component has gone, so the reference is checked before the
        // flag is written.
        source([self](bool show) {
            if (auto* live = self.get()) live->showAdOnResume_ = show;
        });
    });
}

void ShowAdOnAppResume::OnApplicationPause(bool paused) {
    // Returns stopped here do not use up a skip; it stays for the first return on which an ad
    // could have shown.
    if (paused || !showAdOnResume_ || !State().overrideShowAdOnResume) return;
    int& skips = State().resumeCountWithoutAd;
    if (skips > 0) {
        // From 2, this return leaves 1, the next leaves 0, and the third shows the ad.
        skips = std::max(0, skips - 1);
        return;
    }
    skips = 0;
    AdsManager& ads = AdsManager::Instance();
    if (AdsManager::IsShowingBanner()) {
        // Read before HideBanner, because the manager describes the banner currently showing.
        showingBanner_ = AdsManager::CurrentShowingBanner();
        showingBannerTransform_ = AdsManager::CurrentShowingBannerTransform().value_or(BannerTransform::defaultValue);
        ads.HideBanner();
    }
    engine::Ref<ShowAdOnAppResume> self(this);
    ads.ShowAppOpenAd(AdPlacement::Game_Resume_AppOpen, [self](bool isSuccess) {
        if (auto* live = self.get()) {
            live->OnOpenAdClose(isSuccess);
        } else {
            engine::Log::Warning("ShowAdOnAppResume went while its ad was up; the banner stays hidden");
        }
    });
}

// The result is ignored on purpose of the flow: the banner must come back whether the ad was
// dismissed or could not show.
void ShowAdOnAppResume::OnOpenAdClose(bool /*isSuccess*/) {
    AdsManager& ads = AdsManager::Instance();
    ads.RequestAppOpenAd(AdPlacement::Game_Resume_AppOpen, nullptr, false);
    if (!showingBanner_) return;
    const AdPlacement::Type banner = *showingBanner_;
    // Forgotten before it is shown again, so a later ad that hid no banner does not bring this one
    // back.
    showingBanner_.reset();
    ads.ShowBanner(banner, showingBannerTransform_, nullptr);
}

}  // namespace qm
