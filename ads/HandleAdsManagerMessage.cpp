/*
 * Turns ad happenings into analytics events, stored running counts, error popups and sound
 * control. Awake settles which component is the live one; Start then hooks it to AdsManager at
 * once and to the AdMob events when the ads manager is initialized. A route table sends each
 * connected AdMob event to its handler. Opening an ad mutes the game, and its close, or a failure
 * to show after that, brings the saved volumes back. OnDestroy ends the connections, while the two
 * error hooks stay in their slots and go quiet through a shared flag.
 */
#include "ads/HandleAdsManagerMessage.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

#include "ads/AdsManager.h"
#include "ads/CustomMediation.h"
#include "analytics/AdjustWrapper.h"
#include "analytics/FirebaseManager.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "framework/Manager.h"
#include "menus/PopupData.h"
#include "services/AudioManager.h"

namespace qm {

namespace {

using Handler = void (HandleAdsManagerMessage::*)(AdPlacement::Type, const AdMobEventArgs&);

// Which adapter events each handler hears: interstitial, rewarded video, app-open and banner
// events share one handler per happening.
struct AdMobRoute {
    // A member pointer names the event without an object, so the table can be constexpr;
    // SubscribeAdMobEvents applies it to the current AdMobEvents.
    AdMobEvent AdMobEvents::*event;
    Handler handler;
};

// The array size must equal the number of rows: a larger size would add routes with null member
// pointers, which SubscribeAdMobEvents would then use. App-open ads have no row for loading, and
// banners have one for paid events only.
constexpr std::array<AdMobRoute, 21> kRoutes{{
    {&AdMobEvents::onInterstitialLoaded, &HandleAdsManagerMessage::OnInterstitialLoaded},
    {&AdMobEvents::onRewardAdLoaded, &HandleAdsManagerMessage::OnInterstitialLoaded},
    {&AdMobEvents::onInterstitialFailedToLoad, &HandleAdsManagerMessage::OnInterstitialFailedToLoad},
    {&AdMobEvents::onRewardAdFailedToLoad, &HandleAdsManagerMessage::OnInterstitialFailedToLoad},
    {&AdMobEvents::onInterstitialOpening, &HandleAdsManagerMessage::OnInterstitialOpening},
    {&AdMobEvents::onRewardAdOpening, &HandleAdsManagerMessage::OnInterstitialOpening},
    {&AdMobEvents::onAOAdDidPresentFullScreenContent, &HandleAdsManagerMessage::OnInterstitialOpening},
    {&AdMobEvents::onInterstitialClosed, &HandleAdsManagerMessage::OnInterstitialClosed},
    {&AdMobEvents::onRewardAdClosed, &HandleAdsManagerMessage::OnInterstitialClosed},
    {&AdMobEvents::onAOAdDidDismissFullScreenContent, &HandleAdsManagerMessage::OnInterstitialClosed},
    {&AdMobEvents::onInterstitialFailedToShow, &HandleAdsManagerMessage::OnInterstitialFailedToShow},
    {&AdMobEvents::onRewardAdFailedToShow, &HandleAdsManagerMessage::OnInterstitialFailedToShow},
    {&AdMobEvents::onAOAdFailedToPresentFullScreenContent, &HandleAdsManagerMessage::OnInterstitialFailedToShow},
    {&AdMobEvents::onInterstitialImpression, &HandleAdsManagerMessage::OnInterstitialImpression},
    {&AdMobEvents::onRewardAdDidRecordImpression, &HandleAdsManagerMessage::OnInterstitialImpression},
    {&AdMobEvents::onAOAdDidRecordImpression, &HandleAdsManagerMessage::OnInterstitialImpression},
    {&AdMobEvents::onInterstitialPaidEvent, &HandleAdsManagerMessage::OnAdsPaidEvent},
    {&AdMobEvents::onRewardAdPaidEvent, &HandleAdsManagerMessage::OnAdsPaidEvent},
    {&AdMobEvents::onAOAdPaidEvent, &HandleAdsManagerMessage::OnAdsPaidEvent},
    {&AdMobEvents::onBannerPaidEvent, &HandleAdsManagerMessage::OnAdsPaidEvent},
    {&AdMobEvents::onRewardAdUserEarnReward, &HandleAdsManagerMessage::OnRerwardAdUserEarnReward},
}};

// Adds one to a stored running count, saves it and gives the new count.
int CountUp(const char* key) {
    engine::Prefs& prefs = engine::Engine::Current().prefs();
    const int n = prefs.GetInt(key, 0) + 1;
    prefs.SetInt(key, n);
    // A failed save is logged but does not stop the count: the new number is still returned and
    // reported.
    if (!prefs.Save()) engine::Log::Error("Could not save {} = {}", key, n);
    return n;
}

// The campaign event at every 5th close up to the 20th, then the plain running count.
void LogRunningCount(const char* campaignPrefix, const char* countEvent, int n) {
    // With a step of 5 and a last count of 20, the 10th interstitial close logs Camp_InterClose_10
    // and then InterClose with count 10, while the 11th and the 25th log InterClose alone.
    if (n <= HandleAdsManagerMessage::kCampaignLast && n % HandleAdsManagerMessage::kCampaignStep == 0)
        FirebaseManager::LogEvent(fmt::format("{}{}", campaignPrefix, n));
    FirebaseManager::LogEvent(countEvent, "count", static_cast<int32_t>(n));
}

struct HooksState {
    engine::Ref<HandleAdsManagerMessage> instance;
};

HooksState& State() { return engine::Engine::Current().context<HooksState>(); }

// Dead in two ways: the flag was set to false by OnDestroy, or it no longer exists because its
// owner is gone.
bool IsAlive(const std::weak_ptr<bool>& alive) {
    auto flag = alive.lock();
    return flag && *flag;
}

std::string Named(const char* prefix, AdPlacement::Type placement) { return prefix + placement.ToString(); }

}  // namespace

void HandleAdsManagerMessage::ShowError(const RewardResult& msg, const std::string& /*placementName*/) {
    // fmt::runtime moves the format check from compile time to this call, so kErrorPopupText must
    // ask for no more than the one argument, or fmt throws when the popup is built.
    PopupData popup(PopupType::OK, fmt::format(fmt::runtime(kErrorPopupText), msg.message));
    Manager::Add("Popup", std::move(popup));
}

void HandleAdsManagerMessage::LogError(const std::string& message, const std::string& placementName) {
    std::string logged = message;
    // The limit counts bytes, and a message of exactly that length passes whole. Only the copy
    // sent to analytics is cut.
    if (logged.size() > kMaxLoggedMessage) {
        engine::Log::Warning(kTrimWarning);
        logged.resize(kMaxLoggedMessage);
    }
    FirebaseManager::LogEvent("AdsError_" + placementName, kMessageParam, logged);
}

void HandleAdsManagerMessage::OnInterAdClosed(AdPlacement::Type /*placement*/, bool success) {
    if (!success) return;
    LogRunningCount("Camp_InterClose_", "InterClose", CountUp(kInterAdClosedTotalKey));
}

void HandleAdsManagerMessage::OnRewardAdClosed(AdPlacement::Type /*placement*/, const RewardResult& result) {
    // A canceled or failed video leaves the stored count untouched.
    if (!result.IsFinished()) return;
    LogRunningCount("Camp_RewardedComplete_", "RewardedComplete", CountUp(kRewardAdClosedTotalKey));
}

void HandleAdsManagerMessage::OnInterstitialLoaded(AdPlacement::Type placement, const AdMobEventArgs&) {
    FirebaseManager::LogEvent(Named("AdmobLoaded_", placement));
}

void HandleAdsManagerMessage::OnInterstitialFailedToLoad(AdPlacement::Type placement, const AdMobEventArgs& args) {
    engine::Log::Error("{}", args.message);
    FirebaseManager::LogEvent(Named("AdmobFailLoad_", placement), kMessageParam, args.message);
}

void HandleAdsManagerMessage::OnInterstitialOpening(AdPlacement::Type placement, const AdMobEventArgs&) {
    FirebaseManager::LogEvent(Named("AdmobOpen_", placement));
    // GetAdmobID throws for a placement without a unit. Uncaught, that would skip Mute below and
    // let the game's sound play over the ad, just for the sake of a log line.
    try {
        engine::Log::Info("AdmobOpen:{}", CustomMediation::GetAdmobID(placement));
    } catch (const std::exception& e) {
        engine::Log::Error("{}", e.what());
    }
    Mute();
}

void HandleAdsManagerMessage::OnInterstitialClosed(AdPlacement::Type placement, const AdMobEventArgs&) {
    FirebaseManager::LogEvent(Named("AdmobClosed_", placement));
    Unmute();
}

// A show can fail before or after the ad opened. Checking muted_ at the end keeps a failure before
// opening from reloading volumes that were not changed.
void HandleAdsManagerMessage::OnInterstitialFailedToShow(AdPlacement::Type placement, const AdMobEventArgs& args) {
    engine::Log::Error("{}", args.message);
    FirebaseManager::LogEvent(Named("AdmobFailShow_", placement), kMessageParam, args.message);
    // An ad that opened and then failed never reports its close: the sound must not stay off.
    if (muted_) Unmute();
}

void HandleAdsManagerMessage::OnInterstitialImpression(AdPlacement::Type placement, const AdMobEventArgs&) {
    FirebaseManager::LogEvent(Named("AdmobImpression_", placement));
}

void HandleAdsManagerMessage::OnAdsPaidEvent(AdPlacement::Type placement, const AdMobEventArgs& args) {
    // Leaves before both reports, so analytics and the revenue tracker skip the same events.
    if (!args.value) {
        engine::Log::Warning("AdMob paid event for placement {} carries no value; nothing reported", placement._Value);
        return;
    }
    const AdMobEventArgs::Value& value = *args.value;
    // Analytics integers are 32-bit: a larger value goes as a (still exact) double.
    const bool fits = value.valueMicros >= std::numeric_limits<int32_t>::min() &&
                      value.valueMicros <= std::numeric_limits<int32_t>::max();
    // 2147483647 micros, about 2147.48 units of currency, still goes as an integer; 2147483648
    // goes as a double. Doubles hold whole numbers exactly up to 2 to the power 53.
    FirebaseParameter micros =
        fits ? FirebaseParameter("value", static_cast<int32_t>(value.valueMicros))
             : FirebaseParameter("value", static_cast<double>(value.valueMicros));
    FirebaseManager::LogEvent(Named("AdmobPaid_", placement), {FirebaseParameter("currency_code", value.currencyCode),
                                                              FirebaseParameter("precision", value.precision),
                                                              std::move(micros)});
    // The amount is passed on in micros, undivided: 1500000 stands for 1.5 units of currency.
    AdjustWrapper::TrackRevenueAdmob(static_cast<double>(value.valueMicros), value.currencyCode);
}

void HandleAdsManagerMessage::OnRerwardAdUserEarnReward(AdPlacement::Type placement, const AdMobEventArgs&) {
    FirebaseManager::LogEvent(Named("AdmobUserEarnReward_", placement));
}

void HandleAdsManagerMessage::Mute() {
    // Records that the silence comes from here, so that OnInterstitialFailedToShow and OnDestroy
    // know whether there is something to undo.
    muted_ = true;
    AudioManager::SetSfxVolume(0);
    AudioManager::SetBgmVolume(0);
}

// Back to the player's saved volumes, not to whatever was set before the ad.
void HandleAdsManagerMessage::Unmute() {
    muted_ = false;
    // Comes before the volumes are read again: Mute set both to 0, and the reads below have to
    // start from the saved values instead.
    AudioManager::ForgetVolumes();
    // Without a live audio manager (the game is closing) the reads alone put the mixer back.
    if (AudioManager* audio = AudioManager::InstanceIfAlive()) {
        // A live manager applies the volumes itself; the other branch calls the two getters only
        // for their effect and drops what they return.
        audio->InitVolume();
    } else {
        AudioManager::BgmVolume();
        AudioManager::SfxVolume();
    }
}

HandleAdsManagerMessage* HandleAdsManagerMessage::instance() {
    auto* live = State().instance.get();
    // A component already asked to be destroyed counts as absent, so a new one can take its place
    // in Awake without waiting for the old one to go.
    return live && !live->IsDestroyRequested() ? live : nullptr;
}

void HandleAdsManagerMessage::Awake() {
    if (auto* live = instance(); live && live != this) {
        engine::Log::Warning("A second HandleAdsManagerMessage was created; destroying it");
        // Destruction is only requested here, so Start may still run on this copy; the flag keeps
        // it from installing hooks and reporting everything twice.
        duplicate_ = true;
        engine::GameObject::Destroy(this);
        return;
    }
    State().instance = this;
}

void HandleAdsManagerMessage::Start() {
    if (duplicate_) return;
    InstallManagerHooks();
    // An initialization that has already ended may not be announced again, so the events are
    // connected directly in that case.
    if (AdsManager::Initialized()) {
        SubscribeAdMobEvents();
    } else {
        engine::Ref<HandleAdsManagerMessage> self(this);
        // The event's flag is ignored: the AdMob events are connected whatever the outcome of
        // initialization. A repeated announcement does nothing, because SubscribeAdMobEvents runs
        // its body once.
        connections_.emplace_back(AdsManager::OnInitializedEvent().Connect([self](bool) {
            if (auto* live = self.get()) live->SubscribeAdMobEvents();
        }));
    }
}

void HandleAdsManagerMessage::OnDestroy() {
    // A duplicate being destroyed must not clear the slot that belongs to the live component.
    if (State().instance.get() == this) State().instance.reset();
    *alive_ = false;
    // This ends the event connections but not the two error hooks, which remain in AdsManager's
    // slots, where a later hook may have wrapped them. With the flag now false they only pass the
    // call on to the previous hook.
    connections_.clear();
    // Destroyed while an ad is open, the component will not hear the close, and the volumes would
    // stay at 0.
    if (muted_) Unmute();
}

void HandleAdsManagerMessage::InstallManagerHooks() {
    // A second run would wrap this component's own hooks in new ones, and each error would be
    // logged and shown twice.
    if (installed_) return;
    installed_ = true;
    std::weak_ptr<bool> alive = alive_;
    // The two error hooks are single slots: keep whatever was there before and run after it.
    auto& onLoadFailed = AdsManager::onAdLoadFailed();
    // previous is copied from the slot before the slot is overwritten, so it holds the earlier
    // hook. Capturing the slot by reference would make the hook call itself without end.
    onLoadFailed = [previous = onLoadFailed, alive](const std::string& message, const std::string& placement) {
        if (previous) previous(message, placement);
        // LogError is called without an object, so the flag, and not a Ref, tells whether this
        // component still wants the call.
        if (IsAlive(alive)) LogError(message, placement);
    };
    auto& onShowError = AdsManager::showErrorMessage();
    onShowError = [previous = onShowError, alive](const RewardResult& message, const std::string& placement) {
        if (previous) previous(message, placement);
        if (IsAlive(alive)) ShowError(message, placement);
    };
    // These handlers need the component itself, so they go through a Ref and do nothing when it
    // gives null.
    engine::Ref<HandleAdsManagerMessage> self(this);
    connections_.emplace_back(AdsManager::OnInterAdClosedEvent().Connect([self](AdPlacement::Type p, bool success) {
        if (auto* live = self.get()) live->OnInterAdClosed(p, success);
    }));
    connections_.emplace_back(
        AdsManager::OnRewardAdClosedEvent().Connect([self](AdPlacement::Type p, const RewardResult& result) {
            if (auto* live = self.get()) live->OnRewardAdClosed(p, result);
        }));
}

void HandleAdsManagerMessage::SubscribeAdMobEvents() {
    // Connecting twice would log each AdMob event twice and report paid revenue twice.
    if (subscribed_) return;
    subscribed_ = true;
    AdMobEvents& events = AdMobEvents::Current();
    engine::Ref<HandleAdsManagerMessage> self(this);
    // Each route joins one event to one handler. For example, onRewardAdClosed reaches
    // OnInterstitialClosed, which logs AdmobClosed_ with the placement's name and unmutes.
    for (const AdMobRoute& route : kRoutes) {
        connections_.emplace_back(
            (events.*route.event).Connect([self, handler = route.handler](AdPlacement::Type p, const AdMobEventArgs& a) {
                if (auto* live = self.get()) (live->*handler)(p, a);
            }));
    }
}

}  // namespace qm
