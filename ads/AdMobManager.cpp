/*
 * Drives ads through the Mobile Ads SDK and answers each game request through a callback. A show
 * or load call stores or captures its callback, subscribes to the SDK object, and lets Post carry
 * the SDK's answers to the main thread, where the On... and Answer... methods change state, call
 * back and fire AdMobEvents. Interstitials must be requested before they are shown, as must
 * rewarded interstitials, while rewarded videos and app-open ads are taken from CacheAdmobAd. The
 * full-screen kinds share showingAds_, which is set on show and cleared on close or failure.
 * Generation counters keep late loads and old time-outs from touching a newer request.
 */
#include "ads/AdMobManager.h"

#include <stdexcept>

#include "ads/AdMobConst.h"
#include "ads/AdMobEventArgsOf.h"
#include "ads/AdsManager.h"
#include "ads/CacheAdmobAd.h"
#include "ads/CustomLoadAdErrorClient.h"
#include "ads/CustomMediation.h"
#include "ads/MobileAdsSdkControls.h"
#include "analytics/FirebaseManager.h"
#include "analytics/MainThreadDispatcher.h"
#include "analytics/MainThreadPump.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Templates.h"
#include "sdk/MobileAds.h"

namespace qm {

namespace {

using Type = RewardResult::Type;
using AdStatus = CacheAdmobAd::AdStatus;

// Awake fills this slot, and OnDestroy empties it only when it still names the object being
// destroyed.
engine::Ref<AdMobManager>& Live() {
    static engine::Ref<AdMobManager> live;  // reads null once its world is gone
    return live;
}

// Kept outside the adapter so that the static bannerId() can be read with no adapter alive.
// RequestBanner writes it and DestroyBanner leaves it, so it names the last unit requested, not
// necessarily one on screen.
std::string& BannerIdSlot() {
    static std::string id;
    return id;
}

AdMobEvents& Events() { return AdMobEvents::Current(); }

// An empty callback is skipped, so callers pass theirs on without testing it. The lambda holds the
// arguments by reference, which works only because it is run before Call returns.
template <typename Callback, typename... A>
void Call(const char* where, const Callback& callback, A&&... args) {
    if (callback) engine::Guarded(where, [&] { callback(std::forward<A>(args)...); });
}

// Unset shares the Bottom case, so a transform that names no position puts the banner at the
// bottom. The return after the switch covers a value outside the enumerators.
sdk::AdPosition SdkPosition(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return sdk::AdPosition::Top;
        case AdPosition::TopLeft: return sdk::AdPosition::TopLeft;
        case AdPosition::TopRight: return sdk::AdPosition::TopRight;
        case AdPosition::BottomLeft: return sdk::AdPosition::BottomLeft;
        case AdPosition::BottomRight: return sdk::AdPosition::BottomRight;
        case AdPosition::Center: return sdk::AdPosition::Center;
        case AdPosition::Unset:
        case AdPosition::Bottom: return sdk::AdPosition::Bottom;
    }
    return sdk::AdPosition::Bottom;
}

// Counts game time and real time over one wait; over when the game-time limit is reached,
// or the real-time budget when game time stands still (a full-screen ad, a paused game).
struct WaitClock {
    // The start times are taken when the clock is made, so make it at the start of the wait. With
    // a limit of 12, normal speed ends the wait after 12 real seconds and half speed after 24; at
    // quarter speed 12 game seconds would need 48 real ones, so the 30-second budget ends it
    // first.
    engine::World& world;
    float gameLimit;
    float gameStart = world.time().time();
    double realStart = world.time().realtimeSinceStartupAsDouble();
    bool Over() const {
        return world.time().time() - gameStart >= gameLimit ||
               world.time().realtimeSinceStartupAsDouble() - realStart >= AdMobManager::kRealTimeBudgetSeconds;
    }
};

}  // namespace

void AdMobManager::RegisterTemplate(engine::Templates& templates) {
    templates.Register(kTemplate, [](engine::GameObject* parent) {
        auto* object = engine::GameObject::Create("AdmobManager", parent);
        object->AddComponent<AdMobManager>();
        return object;
    });
}

// An adapter whose destruction has been requested counts as gone, although its object may still
// exist. Callers must handle null: it is returned when no engine runs, when the ads manager is
// already initialized but no adapter lives, and when start-up produces none.
AdMobManager* AdMobManager::instance() {
    AdMobManager* live = Live().get();
    if (live && !live->IsDestroyRequested()) return live;
    // None yet: the ads manager's start-up makes the adapter from its template.
    if (!engine::Engine::CurrentOrNull() || AdsManager::Initialized()) return nullptr;
    AdsManager::Instance().Initialize();
    // Read again because the slot is filled by the Awake of the adapter that start-up makes, so
    // the earlier pointer is out of date.
    live = Live().get();
    return live && !live->IsDestroyRequested() ? live : nullptr;
}

std::string AdMobManager::bannerId() { return BannerIdSlot(); }

void AdMobManager::QueueMainThreadExecution(std::function<void()> action) {
    MainThreadDispatcher::Post(std::move(action));
}

// The handle is resolved when the action runs, not when it is queued, so an adapter destroyed in
// between turns the action into a no-op. Code that must still clean up or answer without an
// adapter uses QueueMainThreadExecution and tests the handle itself.
void AdMobManager::Post(const engine::Ref<AdMobManager>& self, std::function<void(AdMobManager&)> action) {
    QueueMainThreadExecution([self, action = std::move(action)] {
        if (AdMobManager* live = self.get()) action(*live);
    });
}

void AdMobManager::Queue(std::function<void(AdMobManager&)> action) { Post(Handle(), std::move(action)); }

void AdMobManager::Awake() {
    // Makes a repeated Awake harmless once this object holds the slot.
    if (registered_) return;
    // The first live adapter wins, and the newcomer destroys its whole game object without ever
    // registering. A holder that is itself about to be destroyed does not count, so a replacement
    // can take over.
    if (auto* live = Live().get(); live && live != this && !live->IsDestroyRequested()) {
        engine::Log::Warning("A second AdMobManager was created; destroying it");
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    registered_ = true;
    Live() = this;
}

void AdMobManager::Start() {
    // The pump is ensured before the SDK starts, because the initialization answer below already
    // goes through the main-thread queue.
    MainThreadPump::Ensure();
    AdMobSdkControls::Connect(std::make_shared<MobileAdsSdkControls>());
    sdk::MobileAds::Initialize([](const sdk::InitializationStatus& status) {
        // Turned into text inside the callback, so the queued action owns a string and keeps no
        // reference to the SDK's status.
        const std::string text = sdk::ToString(status);
        QueueMainThreadExecution([text] { engine::Log::Info("Admob Init: {}", text); });
    });
}

void AdMobManager::OnDestroy() {
    if (currentBannerAd_ && currentBannerAd_->bannerView) currentBannerAd_->bannerView->Destroy();
    // The test matters for a rejected second adapter: its destruction must not clear the
    // registration of the one still in use.
    if (Live().get() == this) Live().reset();
}

// ---- Banner ----

void AdMobManager::ShowBanner(AdPlacement::Type placementType, BoolDelegate onAdLoaded) {
    ShowBanner(placementType, BannerTransform::defaultValue, std::move(onAdLoaded));
}

void AdMobManager::ShowBanner(AdPlacement::Type placementType, const BannerTransform& bannerTransform,
                              BoolDelegate onAdLoaded) {
    CustomMediation::GetAdmobID(placementType);
    const auto size = sdk::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(sdk::AdSize::kFullWidth);
    const sdk::AdPosition position = SdkPosition(bannerTransform.adPosition);
    // A view that already serves this placement is shown again instead of being requested anew,
    // which also brings back a banner hidden by HideBanner. In this case the given transform has
    // no effect, as the existing view keeps the position it was created with.
    if (currentBannerAd_ && currentBannerAd_->AdPlacementType() == placementType && currentBannerAd_->bannerView) {
        Call("AdMobManager.ShowBanner callback", onAdLoaded, true);
        currentBannerAd_->bannerView->Show();
        currentBannerAd_->SetState(AdObjectState::Showing);
        return;
    }
    RequestBanner(placementType, size, position, std::move(onAdLoaded));
}

void AdMobManager::RequestBanner(AdPlacement::Type placementType, sdk::AdSize adSize, sdk::AdPosition adPosition,
                                 BoolDelegate onAdLoaded) {
    const std::string unit = CustomMediation::GetAdmobID(placementType);
    // One banner is held at a time. Removing the old one also answers its callback with false if
    // its load was still open.
    DestroyBanner();
    BannerIdSlot() = unit;
    auto banner = std::make_shared<AdmobBannerAdObject>(placementType, std::move(onAdLoaded));
    banner->bannerView = std::make_unique<sdk::BannerView>(unit, adSize, adPosition);
    // The handlers live in the view, and the banner object owns the view. A shared pointer
    // captured in them would close a circle and keep the banner alive for good, so they hold a
    // weak one and lock it on the main thread.
    std::weak_ptr<AdmobBannerAdObject> weak = banner;
    // Queued like every other SDK event: the answer reaches the ads manager on the main thread.
    banner->bannerView->OnBannerAdLoaded.Subscribe(
        [self = Handle(), weak] { Post(self, [weak](AdMobManager& self) { self.OnBannerLoaded(weak.lock()); }); });
    // The error is copied into the queued action, since the reference belongs to the SDK's call
    // and the action runs later.
    banner->bannerView->OnBannerAdLoadFailed.Subscribe([self = Handle(), weak](const sdk::LoadAdError& error) {
        Post(self, [weak, error](AdMobManager& self) { self.OnBannerFailed(weak.lock(), error); });
    });
    banner->bannerView->OnAdPaid.Subscribe([self = Handle(), placementType](const sdk::AdValue& value) {
        Post(self, [placementType, value](AdMobManager&) { Events().onBannerPaidEvent.Invoke(placementType, ArgsOf(value)); });
    });
    banner->SetState(AdObjectState::Loading);
    // Made current before LoadAd, because OnBannerLoaded and OnBannerFailed turn away an answer
    // whose banner is not the current one.
    currentBannerAd_ = banner;
    banner->bannerView->LoadAd(sdk::AdRequest{});
}

void AdMobManager::OnBannerLoaded(const std::shared_ptr<AdmobBannerAdObject>& banner) {
    std::shared_ptr<AdmobBannerAdObject> object = banner;
    // The weak pointer yields null once the banner is gone, and a banner that was replaced differs
    // from the current one. Either way the late answer must not touch the banner that took its
    // place.
    if (!object || object != currentBannerAd_) {
        engine::Log::Error("currentBannerAd is null.");
        engine::Log::Error("New ad will be created");
        return;
    }
    // HideBanner may have been called while the load was running. The Closed state records that,
    // so the loaded banner stays hidden, though its caller still hears true below.
    if (object->State() != AdObjectState::Closed) {
        object->bannerView->Show();
        object->SetState(AdObjectState::Showing);
    }
    // A banner view can refresh itself and report further loads. The flag lets only the first
    // answer reach the caller.
    if (object->answered) return;
    object->answered = true;
    Call("AdMobManager.ShowBanner callback", object->onAdLoaded, true);
}

void AdMobManager::OnBannerFailed(const std::shared_ptr<AdmobBannerAdObject>& banner, const sdk::LoadAdError& error) {
    engine::Log::Info("{} load failed, message: {}", "ad", error.message);
    if (!banner || banner != currentBannerAd_) return;
    const AdPlacement::Type placement = banner->AdPlacementType();
    // Set before the callback so that DestroyBanner, whether reached from the callback or from the
    // end of this method, does not answer the same caller again.
    banner->answered = true;
    Call("AdMobManager.ShowBanner callback", banner->onAdLoaded, false);
    Events().onBannerFailedToLoad.Invoke(placement, ArgsOf(error));
    // Tested again because the callback or an event handler may have requested another banner by
    // now, and that one must survive.
    if (banner == currentBannerAd_) DestroyBanner();
}

// Only hides the view and keeps the object, so a later ShowBanner for the same placement needs no
// new load.
void AdMobManager::HideBanner() {
    if (currentBannerAd_ && currentBannerAd_->bannerView) {
        currentBannerAd_->bannerView->Hide();
        currentBannerAd_->SetState(AdObjectState::Closed);
    }
}

void AdMobManager::DestroyBanner() {
    // The member is emptied before anything else happens, so a callback that runs from here finds
    // no current banner and may request a new one without this method destroying it.
    std::shared_ptr<AdmobBannerAdObject> banner = std::move(currentBannerAd_);
    currentBannerAd_.reset();
    if (!banner) return;
    if (banner->bannerView) banner->bannerView->Destroy();
    // A walk still waiting on this banner must hear an answer.
    if (!banner->answered) {
        banner->answered = true;
        Call("AdMobManager.ShowBanner callback", banner->onAdLoaded, false);
    }
}

// ---- Interstitial ----

engine::Task InterstitialSelfTimeout(AdMobManager& self, uint64_t generation) {
    // Checks the clock once per frame, then fails the request as if the SDK had reported an error.
    // The generation passed in is the one current when this time-out was started.
    WaitClock clock{self.world(), AdMobManager::TIMEOUT_LOADAD};
    while (!clock.Over()) co_await engine::NextFrame{};
    // A stopped or replaced time-out must not fail a newer request. The first start bumps the
    // counter from 0 to 1 in StopInterstitialTimeout and then passes 2; a later stop makes it 3,
    // so the task holding 2 ends here.
    if (generation != self.timeoutGeneration_) co_return;
    // Cleared before the failure is reported, because OnInterstitialFailedToLoad calls
    // StopInterstitialTimeout, which would otherwise stop the very task that is running.
    self.coTimeoutLoad_.reset();
    engine::Log::Warning("Interstitial {}: no answer from the network in time", self.loadingInterstitialAdObj_.placementType._Value);
    self.OnInterstitialFailedToLoad(CustomLoadAdErrorClient::Make("Self Timeout"));
}

void AdMobManager::StartInterstitialTimeout() {
    StopInterstitialTimeout();
    coTimeoutLoad_ = StartTask(InterstitialSelfTimeout(*this, ++timeoutGeneration_), "AdMobManager.interstitial timeout");
}

void AdMobManager::StopInterstitialTimeout() {
    ++timeoutGeneration_;
    if (coTimeoutLoad_) StopTask(*coTimeoutLoad_);
    coTimeoutLoad_.reset();
}

void AdMobManager::AnswerInterstitialLoaded(bool loaded) {
    // The delegate is moved out and the member set to null before the call. The callback can
    // therefore store a delegate for its next request without it being wiped here, and a second
    // answer finds nothing to call.
    InterstitialDelegate delegate = std::move(interstitialLoadedDelegate_);
    interstitialLoadedDelegate_ = nullptr;
    Call("AdMobManager.interstitialLoadedDelegate", delegate, loaded);
}

void AdMobManager::AnswerInterstitialClosed(bool success) {
    // Emptied before the call for the same reason as the loaded delegate: the callback may start
    // the next show, which stores its own delegate in this member.
    InterstitialDelegate delegate = std::move(interstitialFinishDelegate_);
    interstitialFinishDelegate_ = nullptr;
    Call("AdMobManager.interstitialFinishDelegate", delegate, success);
}

void AdMobManager::RequestInterstitialNoShow(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded,
                                             bool showLoading) {
    const std::string unit = CustomMediation::GetAdmobID(placementType);
    loadingInterstitialAdObj_.placementType = placementType;
    // A request without a callback, such as a preload, leaves a delegate stored earlier in place.
    // The self time-out is started only when there is a callback and showLoading is set.
    if (onAdLoaded) {
        interstitialLoadedDelegate_ = std::move(onAdLoaded);
        if (showLoading) StartInterstitialTimeout();
    }
    if (interstitial_ && interstitial_->CanShowAd()) {
        // A ready ad is answered through the queue, as a fresh load would be. Since this ad is
        // already the stored one, OnInterstitialLoaded skips the subscriptions and does not attach
        // the handlers twice.
        Queue([ad = interstitial_](AdMobManager& self) { self.OnInterstitialLoaded(ad); });
        return;
    }
    interstitial_.reset();
    StartInterstitialLoad(unit);
}

void AdMobManager::StartInterstitialLoad(const std::string& unit) {
    // If a first load holds 1 and a second one starts, the counter stands at 2. The first answer
    // then fails the comparison below, and its ad is destroyed instead of replacing the newer one.
    const uint64_t generation = ++interstitialGeneration_;  // an earlier load still on its way is dropped
    lastInterstitialRequestIsFailed_ = false;
    engine::Ref<AdMobManager> self(this);
    sdk::InterstitialAd::Load(unit, sdk::AdRequest{},
                              [self, generation](std::shared_ptr<sdk::InterstitialAd> ad,
                                                 std::optional<sdk::LoadAdError> error) {
                                  // Queued directly and not through Post, because an ad that
                                  // arrives after the adapter has gone still has to be destroyed.
                                  QueueMainThreadExecution([self, generation, ad, error] {
                                      AdMobManager* live = self.get();
                                      if (!live || generation != live->interstitialGeneration_) {
                                          if (ad) ad->Destroy();
                                          return;
                                      }
                                      if (ad) {
                                          live->OnInterstitialLoaded(ad);
                                      } else {
                                          // An answer with neither ad nor error counts as a
                                          // failure, with a default error standing in.
                                          live->OnInterstitialFailedToLoad(error.value_or(sdk::LoadAdError{}));
                                      }
                                  });
                              });
}

void AdMobManager::OnInterstitialLoaded(std::shared_ptr<sdk::InterstitialAd> ad) {
    // A different pointer means a fresh load, which is stored and given its handlers. The same
    // pointer comes from RequestInterstitialNoShow with a ready ad, and goes straight to the
    // answer.
    if (ad != interstitial_) {
        interstitial_ = ad;
        SubscribeInterstitial(ad);
        // The request already heard its failure (a self time-out): the ad waits for the next one.
        if (lastInterstitialRequestIsFailed_) return;
    }
    Events().onInterstitialLoaded.Invoke(loadingInterstitialAdObj_.placementType, {});
    AnswerInterstitialLoaded(true);
    StopInterstitialTimeout();
}

void AdMobManager::OnInterstitialFailedToLoad(const sdk::LoadAdError& error) {
    if (lastInterstitialRequestIsFailed_) return;  // the self time-out already answered
    AnswerInterstitialLoaded(false);
    StopInterstitialTimeout();
    lastInterstitialRequestIsFailed_ = true;
    engine::Log::Info("{} load failed, message: {}", "ad", error.message);
    Events().onInterstitialFailedToLoad.Invoke(loadingInterstitialAdObj_.placementType, ArgsOf(error));
}

void AdMobManager::SubscribeInterstitial(const std::shared_ptr<sdk::InterstitialAd>& ad) {
    std::weak_ptr<sdk::InterstitialAd> weak = ad;
    // The placement is read when the event is handled, because an ad may be loaded for one
    // placement and shown for another. These events carry the one passed to ShowInterstitial,
    // while the load events use the one passed to the request.
    auto placementOf = [](AdMobManager& self) { return self.currentInterstitialAdObj_.placementType; };
    ad->OnAdFullScreenContentClosed.Subscribe([self = Handle(), weak, placementOf] {
        Post(self, [weak, placementOf](AdMobManager& self) {
            // Cleared before the caller is answered, so that a callback that asks for an app-open
            // ad is not refused by ShowAppOpenAd.
            self.showingAds_ = false;
            // Only the ad that was closed is dropped. If another has been loaded and stored
            // meanwhile, the pointers differ and it stays available.
            if (auto shown = weak.lock(); shown && shown == self.interstitial_) self.interstitial_.reset();
            self.AnswerInterstitialClosed(true);
            Events().onInterstitialClosed.Invoke(placementOf(self), {});
        });
    });
    ad->OnAdFullScreenContentFailed.Subscribe([self = Handle(), weak, placementOf](const sdk::AdError& error) {
        Post(self, [weak, placementOf, error](AdMobManager& self) {
            Events().onInterstitialFailedToShow.Invoke(placementOf(self), ArgsOf(error));
            // The ad cannot be shown: its caller hears false instead of waiting for a close.
            self.showingAds_ = false;
            if (auto failed = weak.lock(); failed && failed == self.interstitial_) self.interstitial_.reset();
            self.AnswerInterstitialClosed(false);
        });
    });
    ad->OnAdFullScreenContentOpened.Subscribe([self = Handle(), placementOf] {
        Post(self, [placementOf](AdMobManager& self) { Events().onInterstitialOpening.Invoke(placementOf(self), {}); });
    });
    ad->OnAdImpressionRecorded.Subscribe([self = Handle(), placementOf] {
        Post(self, [placementOf](AdMobManager& self) { Events().onInterstitialImpression.Invoke(placementOf(self), {}); });
    });
    ad->OnAdPaid.Subscribe([self = Handle(), placementOf](const sdk::AdValue& value) {
        Post(self, [placementOf, value](AdMobManager& self) {
            Events().onInterstitialPaidEvent.Invoke(placementOf(self), ArgsOf(value));
        });
    });
}

void AdMobManager::ShowInterstitial(AdPlacement::Type placementType, InterstitialDelegate onAdClosed) {
    currentInterstitialAdObj_.placementType = placementType;
    interstitialFinishDelegate_ = std::move(onAdClosed);
    if (interstitial_ && interstitial_->CanShowAd()) {
        showingAds_ = true;
        // This local copy keeps the ad alive through Show even if the member is reset during the
        // call.
        std::shared_ptr<sdk::InterstitialAd> ad = interstitial_;
        ad->Show();
        return;
    }
    // Tested after the ready check on purpose: an ad that arrived after its self time-out is
    // stored while this flag is still set, and it can be shown.
    if (lastInterstitialRequestIsFailed_) {
        AnswerInterstitialClosed(false);
        engine::Log::Error("Last Interstitial request failed. No ad to show.");
        return;
    }
    // Reached when no ad is ready and no failure is recorded. As the flag starts out false and
    // each new load clears it, this includes a load still on its way and a show with no request
    // before it.
    const std::string message = "Last Interstitial request of '" + placementType.ToString() +
                                "' didn't fail but no ad is ready, this should not happen.";
    engine::Log::Error("{}", message);
    FirebaseManager::LogException(std::runtime_error(message));
    // Every request is answered: the caller carries on without an ad.
    AnswerInterstitialClosed(false);
}

// ---- Rewarded video ----

engine::Task RewardWait(AdMobManager& self, AdPlacement::Type placement, RewardDelegate onFinish) {
    // Polls the cache until it reports something other than Loading or the clock runs out. Success
    // hands both ad and callback to ShowRewarded, which then owes the answer; the other outcomes
    // are answered at the end of this coroutine.
    WaitClock clock{self.world(), AdMobManager::TIMEOUT_LOADREWARDAD};
    bool timedOut = AdMobManager::TIMEOUT_LOADREWARDAD <= 0;
    bool logged = false;
    std::shared_ptr<sdk::RewardedAd> ad;
    AdStatus status = AdStatus::Loading;
    while (!timedOut) {
        status = CacheAdmobAd::GetReadyAd<sdk::RewardedAd>(placement, ad);
        if (status != AdStatus::Loading) break;
        if (!logged) {
            engine::Log::Info("No ad of '{}' is ready yet. Wating.", placement._Value);
            logged = true;
        }
        // Waits in real time so that polling goes on while the game is paused. With game time
        // frozen, the 30-second budget allows about 300 polls at 0.1 seconds each.
        co_await engine::WaitRealtime{AdMobManager::kRewardPollSeconds};
        if (clock.Over()) timedOut = true;
    }
    if (!timedOut && status == AdStatus::LoadSuccess && ad) {
        self.ShowRewarded(placement, std::move(ad), std::move(onFinish));
        co_return;
    }
    // The Loading result remains only when the wait ended by neither time-out nor a reported
    // failure and still brought no usable ad, for example a success status with a null pointer.
    RewardResult result{Type::Loading, AdMobConst::loadingRewardAdMsg};
    if (timedOut) {
        result = {Type::LoadFailed, AdMobConst::rewardAdSelfTimeoutMsg};
    } else if (status == AdStatus::LoadFailed) {
        result = {Type::LoadFailed, AdMobConst::adLoadFailCheckConnectionMsg};
    }
    Call("AdMobManager.Reward callback", onFinish, result);
}

// The callback moves into the coroutine instead of a member, so overlapping requests cannot
// overwrite each other's callback as they could with a shared slot.
void AdMobManager::Reward(AdPlacement::Type placementType, RewardDelegate onFinish) {
    CustomMediation::GetAdmobID(placementType);
    // Each wait keeps its own time-out, so a wait that another request overlaps still ends.
    StartTask(RewardWait(*this, placementType, std::move(onFinish)), "AdMobManager.Reward");
}

void AdMobManager::ShowRewarded(AdPlacement::Type placement, std::shared_ptr<sdk::RewardedAd> ad,
                                RewardDelegate onFinish) {
    // The ad's handlers hold the result object, and the result object holds the callback below. A
    // shared pointer to the ad in that callback would close the circle, so it is held weakly.
    std::weak_ptr<sdk::RewardedAd> weak = ad;
    // One result per shown ad, whatever order and number of earn and close events arrive. The
    // ad is destroyed only once the result is settled: an earn that comes after the close still
    // counts.
    auto result = std::make_shared<RewardAdObject>(placement, [weak, onFinish = std::move(onFinish)](RewardResult r) {
        if (auto shown = weak.lock()) shown->Destroy();
        Call("AdMobManager.Reward callback", onFinish, std::move(r));
    });
    result->SetState(AdObjectState::Ready);
    // Run after both a close and a failure to show, to let the cache top up this placement, since
    // the ad just used came out of it.
    auto finish = [placement](AdMobManager&) { CacheAdmobAd::CheckAdQueueSizeAndPreload<sdk::RewardedAd>(placement); };
    ad->OnAdFullScreenContentClosed.Subscribe([self = Handle(), result, placement, finish] {
        Post(self, [result, placement, finish](AdMobManager& self) {
            self.showingAds_ = false;
            result->OnAdClosed();
            finish(self);
            Events().onRewardAdClosed.Invoke(placement, {});
        });
    });
    // An ad that cannot be shown answers the wait with the failure instead of leaving it open.
    ad->OnAdFullScreenContentFailed.Subscribe([self = Handle(), result, finish](const sdk::AdError& error) {
        Post(self, [result, finish, error](AdMobManager& self) {
            self.showingAds_ = false;
            result->OnAdFailedToShow(error.message);
            finish(self);
        });
    });
    // Set before Show, so an app-open request made while the ad is coming up is already refused.
    showingAds_ = true;
    result->OnAdShowing();
    ad->Show([self = Handle(), result, placement](sdk::Reward reward) {
        Post(self, [result, placement, reward](AdMobManager&) {
            result->OnUserEarnedReward();
            Events().onRewardAdUserEarnReward.Invoke(placement, ArgsOf(reward));
        });
    });
}

// ---- Rewarded interstitial ----

void AdMobManager::AnswerRewardedInterstitial(RewardResult result) {
    // Earn, close and failure all end here, and taking the callback out lets just one of them
    // answer. With an earn followed by a close, the caller hears Finished, and the Canceled that
    // follows finds an empty callback and is skipped.
    RewardDelegate callback = std::move(adsInterstitialRewardedCallback_);
    adsInterstitialRewardedCallback_ = nullptr;
    Call("AdMobManager.adsInterstitialRewardedCallback", callback, std::move(result));
}

void AdMobManager::RequestInterstitialRewardedNoShow(AdPlacement::Type placementType, RewardDelegate onAdLoaded) {
    // One ad is held for all placements, so a second request is answered at once and loads
    // nothing. Finished here means that an ad is loaded, not that a reward was earned.
    if (rewardedInterstitialAd_) {
        engine::Log::Info("Admob Reward Inter: An ads has already been loaded");
        Call("AdMobManager.RequestInterstitialRewardedNoShow callback", onAdLoaded, RewardResult{Type::Finished, ""});
        return;
    }
    const std::string unit = CustomMediation::GetAdmobID(placementType);
    engine::Ref<AdMobManager> self(this);
    // Queued too: the answer reaches the ads manager, and this adapter's state, on the main thread.
    sdk::RewardedInterstitialAd::Load(
        unit, sdk::AdRequest{},
        [self, onAdLoaded](std::shared_ptr<sdk::RewardedInterstitialAd> ad, std::optional<sdk::LoadAdError> error) {
            QueueMainThreadExecution([self, onAdLoaded, ad, error] {
                AdMobManager* live = self.get();
                // The caller is answered even when the adapter has gone, which is why this action
                // is not sent through Post. A missing error gives an empty message.
                if (!live || !ad) {
                    Call("AdMobManager.RequestInterstitialRewardedNoShow callback", onAdLoaded,
                         RewardResult{Type::LoadFailed, error ? error->message : ""});
                    return;
                }
                live->rewardedInterstitialAd_ = ad;
                // The handlers are attached once, at load time, before the show's callback is
                // known. They therefore answer through adsInterstitialRewardedCallback_, which
                // ShowInterstitialRewarded fills in.
                ad->OnAdFullScreenContentFailed.Subscribe([self](const sdk::AdError&) {
                    Post(self, [](AdMobManager& s) {
                        s.showingAds_ = false;
                        engine::Log::Error("Rewarded interstitial ad has failed to present.");
                        s.AnswerRewardedInterstitial({Type::LoadFailed, "Rewarded interstitial ad has failed to present."});
                    });
                });
                ad->OnAdFullScreenContentClosed.Subscribe([self] {
                    Post(self, [](AdMobManager& s) {
                        s.showingAds_ = false;
                        engine::Log::Info("Rewarded Interstitial Ads was dismissed");
                        s.AnswerRewardedInterstitial({Type::Canceled, "Rewarded Interstitial Ads was dismissed"});
                    });
                });
                ad->OnAdPaid.Subscribe([self](const sdk::AdValue&) {
                    Post(self, [](AdMobManager&) { engine::Log::Info("Rewarded interstitial ad has received a paid event."); });
                });
                Call("AdMobManager.RequestInterstitialRewardedNoShow callback", onAdLoaded, RewardResult{Type::Finished, ""});
            });
        });
}

void AdMobManager::ShowInterstitialRewarded(AdPlacement::Type /*placementType*/, RewardDelegate onAdClosed) {
    if (!rewardedInterstitialAd_) {
        const char* message = "Admob Rewarded Inter Ads: No loaded ads. An ads has to be loaded before being showed";
        engine::Log::Error("{}", message);
        Call("AdMobManager.ShowInterstitialRewarded callback", onAdClosed, RewardResult{Type::LoadFailed, message});
        return;
    }
    // Stored before Show, because the handlers attached at load time find the caller only through
    // this member.
    adsInterstitialRewardedCallback_ = std::move(onAdClosed);
    // The ad is taken out of the member because it serves a single show, so the next request loads
    // a new one instead of reporting this one as loaded.
    std::shared_ptr<sdk::RewardedInterstitialAd> ad = std::move(rewardedInterstitialAd_);
    rewardedInterstitialAd_.reset();
    showingAds_ = true;
    ad->Show([self = Handle()](sdk::Reward) {
        Post(self, [](AdMobManager& self) {
            engine::Log::Info("Rewarded Interstitial show userEarnedReward callback");
            self.AnswerRewardedInterstitial({Type::Finished, ""});
        });
    });
}

// ---- App-open ----

void AdMobManager::RequestAppOpenAd(AdPlacement::Type placementType, RewardDelegate onAdLoaded) {
    CacheAdmobAd::PreloadAppOpenAd(placementType, std::move(onAdLoaded));
}

void AdMobManager::ShowAppOpenAd(AdPlacement::Type placementType, InterstitialDelegate onAdClosed) {
    // Checked first, so that a ready ad is not taken out of the cache for nothing.
    if (showingAds_) {
        Call("AdMobManager.ShowAppOpenAd callback", onAdClosed, false);
        return;
    }
    std::shared_ptr<sdk::AppOpenAd> ad;
    // Nothing is awaited here, unlike in Reward: an ad that is still loading gives the caller
    // false at once. The pointer is tested as well because it is used below.
    if (CacheAdmobAd::GetReadyAd<sdk::AppOpenAd>(placementType, ad) != AdStatus::LoadSuccess || !ad) {
        Call("AdMobManager.ShowAppOpenAd callback", onAdClosed, false);
        return;
    }
    // The close and failure handlers each hold their own copy of the answer lambda. The flag is
    // shared between the copies so that whichever runs first silences the other.
    auto answered = std::make_shared<bool>(false);
    auto answer = [answered, onAdClosed](bool success) {
        if (*answered) return;
        *answered = true;
        Call("AdMobManager.ShowAppOpenAd callback", onAdClosed, success);
    };
    const AdPlacement::Type placement = placementType;
    ad->OnAdFullScreenContentClosed.Subscribe([self = Handle(), answer, placement] {
        Post(self, [answer, placement](AdMobManager& self) {
            self.showingAds_ = false;
            answer(true);
            Events().onAOAdDidDismissFullScreenContent.Invoke(placement, {});
        });
    });
    ad->OnAdFullScreenContentFailed.Subscribe([self = Handle(), answer, placement](const sdk::AdError& error) {
        Post(self, [answer, placement, error](AdMobManager& self) {
            // No reward or retry follows a failed show; the caller hears false and the flag is
            // freed for the next ad.
            engine::Log::Info("Failed to present the ad (reason: {})", error.message);
            self.showingAds_ = false;
            answer(false);
            Events().onAOAdFailedToPresentFullScreenContent.Invoke(placement, ArgsOf(error));
        });
    });
    ad->OnAdFullScreenContentOpened.Subscribe([self = Handle(), placement] {
        Post(self, [placement](AdMobManager& self) {
            self.showingAds_ = true;
            Events().onAOAdDidPresentFullScreenContent.Invoke(placement, {});
        });
    });
    ad->OnAdPaid.Subscribe([self = Handle(), placement](const sdk::AdValue& value) {
        Post(self, [placement, value](AdMobManager&) {
            Events().onAOAdPaidEvent.Invoke(placement, ArgsOf(value));
            engine::Log::Info("Received paid event. (currency: {}, value: {}", value.currencyCode, value.valueMicros);
        });
    });
    ad->OnAdImpressionRecorded.Subscribe([self = Handle(), placement] {
        Post(self, [placement](AdMobManager&) { Events().onAOAdDidRecordImpression.Invoke(placement, {}); });
    });
    // Set at once as well: a second show asked before the presented event arrives is refused.
    showingAds_ = true;
    // Called last, once the handlers are attached, so that no event of this show can be missed.
    ad->Show();
}

}  // namespace qm
