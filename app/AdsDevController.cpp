/*
 * Runs each kind of ad through AdsManager and reports how it went. Every path ends in Outcome,
 * which keeps the line, shows it on the text if there is one, and logs it. Interstitial and
 * app-open ads go through LoadThenShow, the rewarded interstitial nests the same two steps itself,
 * and banner and rewarded ads take a single call. Callbacks hold an engine::Ref to the controller
 * and check it first, because an answer can come after the screen has gone.
 */
#include "app/AdsDevController.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "ads/AdsManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace qm::app {

namespace {

constexpr AdPlacement::Type kBanner = AdPlacement::GameBanner;
constexpr AdPlacement::Type kInterstitial = AdPlacement::GameInterstitial;
constexpr AdPlacement::Type kRewarded = AdPlacement::RewardMoreHint;
constexpr AdPlacement::Type kRewardedInterstitial = AdPlacement::InterstitialRewarded;
constexpr AdPlacement::Type kAppOpen = AdPlacement::Splash_AppOpen;

// The message goes in brackets after the result type, and the brackets are left out when it is
// empty.
std::string Describe(const char* kind, const RewardResult& result) {
    if (result.message.empty()) return fmt::format("{}: {}", kind, ToString(result.type));
    return fmt::format("{}: {} ({})", kind, ToString(result.type), result.message);
}

// The bool prints as a word, as in "Banner: true".
std::string Describe(const char* kind, bool success) { return fmt::format("{}: {}", kind, success); }

// A banner walk over no adapter at all reports nothing, so the screen says so itself.
bool AnyNetworkFor(AdPlacement::Type placement) {
    // True as soon as one network in the placement's priority list has a helper; an empty list
    // gives false.
    const AdsManager& ads = AdsManager::Instance();
    const auto networks = ads.GetAdsNetworkPriority(placement);
    return std::any_of(networks.begin(), networks.end(),
                       [&](AD_NETWORK n) { return ads.GetAdsNetworkHelper(n) != nullptr; });
}

}  // namespace

void AdsDevController::SetOutcomeText(engine::Text* text) { outcome_ = text; }

void AdsDevController::OnShown() { Outcome("shown"); }

void AdsDevController::OnApplicationPause(bool paused) {
    Outcome(paused ? "application paused" : "application resumed");
}

void AdsDevController::Outcome(const std::string& line) {
    lastOutcome_ = line;
    // The text may be unset or already destroyed; the line is still stored and logged.
    if (auto* text = outcome_.get()) text->SetText(line);
    engine::Log::Info("DAds {}", line);
}

void AdsDevController::ShowBanner() {
    // Both early exits write their own outcome, so each press leaves a line even when no banner is
    // requested.
    if (AdsManager::IsShowingBanner()) {
        Outcome("Banner: already showing");
        return;
    }
    if (!AnyNetworkFor(kBanner)) {
        Outcome("Banner: false (no ad network)");
        return;
    }
    engine::Ref<AdsDevController> self(this);
    AdsManager::Instance().ShowBanner(kBanner, [self](bool shown) {
        if (auto* live = self.get()) live->Outcome(Describe("Banner", shown));
    });
}

void AdsDevController::HideBanner() {
    AdsManager::Instance().HideBanner();
    // Written straight after the call, without waiting for an answer from the manager.
    Outcome("HideBanner: done");
}

// The callbacks keep kind as a bare pointer, so it must outlive them; the callers pass string
// literals. load is used only during this call and can stay a reference, while show is moved into
// the callback because it is needed after this method has returned.
void AdsDevController::LoadThenShow(const char* kind, const std::function<void(InterstitialDelegate)>& load,
                                    std::function<void(InterstitialDelegate)> show) {
    engine::Ref<AdsDevController> self(this);
    load([self, kind, show = std::move(show)](bool loaded) {
        auto* live = self.get();
        if (!live) return;
        // A failed load is the final outcome and show is never called.
        if (!loaded) {
            live->Outcome(Describe(kind, false));
            return;
        }
        // Captures the Ref again instead of live, since the controller may be destroyed while the
        // ad is on screen.
        show([self, kind](bool success) {
            if (auto* again = self.get()) again->Outcome(Describe(kind, success));
        });
    });
}

void AdsDevController::ShowInterstitial() {
    LoadThenShow(
        "Interstitial",
        [](InterstitialDelegate loaded) {
            AdsManager::Instance().RequestInterstitialNoShow(kInterstitial, std::move(loaded), true);
        },
        [](InterstitialDelegate closed) { AdsManager::Instance().ShowInterstitial(kInterstitial, std::move(closed)); });
}

void AdsDevController::ShowRewarded() {
    engine::Ref<AdsDevController> self(this);
    AdsManager::Reward(
        kRewarded,
        [self](RewardResult result) {
            if (auto* live = self.get()) live->Outcome(Describe("Rewarded", result));
        },
        this);
}

// Not built on LoadThenShow, because both steps here answer with a RewardResult, whose type and
// message would be lost in a bool.
void AdsDevController::ShowRewardedInterstitial() {
    engine::Ref<AdsDevController> self(this);
    AdsManager::Instance().RequestInterstitialRewardedNoShow(
        kRewardedInterstitial,
        [self](RewardResult loaded) {
            auto* live = self.get();
            if (!live) return;
            // For the load step, a finished result means the ad is ready to show; anything else is
            // reported and ends the attempt.
            if (!loaded.IsFinished()) {
                live->Outcome(Describe("RewardedInterstitial", loaded));
                return;
            }
            AdsManager::Instance().ShowInterstitialRewarded(kRewardedInterstitial, [self](RewardResult result) {
                if (auto* again = self.get()) again->Outcome(Describe("RewardedInterstitial", result));
            });
        },
        true);
}

void AdsDevController::ShowAppOpen() {
    LoadThenShow(
        "AppOpen",
        [](InterstitialDelegate loaded) { AdsManager::Instance().RequestAppOpenAd(kAppOpen, std::move(loaded), true); },
        [](InterstitialDelegate closed) { AdsManager::Instance().ShowAppOpenAd(kAppOpen, std::move(closed)); });
}

}  // namespace qm::app
