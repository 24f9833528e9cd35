/*
 * Runs the game's ad requests against several networks, using one state block per engine that the
 * static accessors and the coroutines share. An interstitial load first passes suppression checks,
 * then starts a task that walks the networks by priority and remembers the adapter that succeeded;
 * the matching show call uses that adapter, so a load has to succeed before a show. Banners and
 * rewards need a single request, while app open ads go to AdMob alone. Initialize must run first,
 * since it finds the adapters and DoNotShowAds refuses requests until then.
 */
#include "ads/AdsManager.h"

#include <memory>
#include <utility>

#include "ads/AdsMediationWalk.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/storage/Templates.h"
#include "framework/Manager.h"

namespace qm {

namespace {

using Type = RewardResult::Type;

// Kept outside the AdsManager component so that settings, hooks and event subscriptions outlive
// it; they are dropped when the engine changes or ResetForTests runs.
struct AdsState {
    engine::Engine* engine = nullptr;
    engine::Ref<AdsManager> instance;
    bool initialized = false;
    float TIME_BETWEEN_ADS = 18;
    float TIME_BETWEEN_APP_OPEN_ADS = 5;

    // One per network; empty when that adapter was not found.
    AdapterRef _adMobHelper, _FANHelper, _videoNetworkHelper, _ironSourceHelper, _MAXHelper;
    // Filled in step by FindAdapter: entry i of this list is the adapter for entry i of
    // defaultAdsNetworkPriority.
    std::vector<AdapterRef> defaultAdsNetworkHelpers;
    std::vector<AD_NETWORK> defaultAdsNetworkPriority;
    // The adapter whose interstitial load succeeded last. InterstitialLoad sets it and
    // ShowInterstitial uses it.
    AdapterRef currentAdsHelper;
    AdapterRef currentRewardInterAdsHelper;

    std::vector<AdsManager::NoAdsDelegate> noAds;
    AdsManager::ConfigPlacementHideAds configPlacementHideAds;
    AdsManager::ConfigPlacementAdsNetworkPriority configPlacementAdsNetworkPriority;
    AdsManager::HandleOnAdLoadFailed onAdLoadFailed;
    AdsManager::HandleOnShowErrorMessage showErrorMessage;
    AdsManager::ToggleLoadingDelegate onToggleLoading;

    engine::Event<bool> OnInitializedEvent;
    engine::Event<AdPlacement::Type> OnInterAdLoadedEvent;
    engine::Event<AdPlacement::Type, std::string> OnInterAdLoadFailedEvent;
    engine::Event<AdPlacement::Type, bool> OnInterAdClosedEvent;
    engine::Event<AdPlacement::Type, RewardResult> OnRewardAdClosedEvent;

    bool isLoadingInterstitial = false;
    bool isLoadingAppOpenAd = false;
    bool showingInterstitial = false;
    bool showingRewardAd = false;

    // The sum of frame times added by Update. The spacing checks compare against this clock, so
    // their periods do not advance while the manager is not updated.
    float time = 0;
    float timeLastShowInterstitial = AdsManager::kNeverShown;
    float timeLastShowAppOpenAd = AdsManager::kNeverShown;
    float timeLastShowRewardAd = AdsManager::kNeverShown;

    std::optional<AdPlacement::Type> currentShowingBanner;
    std::optional<BannerTransform> currentShowingBannerTransform;
};

std::unique_ptr<AdsState>& Slot() {
    static std::unique_ptr<AdsState> state;
    return state;
}

// The state of the current engine; a new engine (a new test) starts from nothing.
AdsState& State() {
    auto& slot = Slot();
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    if (!slot || slot->engine != engine) {
        // Replacing the slot destroys the old state, so a reference from State() must not be used
        // across a wait or a call that could change the engine.
        slot = std::make_unique<AdsState>();
        slot->engine = engine;
    }
    return *slot;
}

bool InternetReachable() {
    const engine::Device* device = engine::Device::Current();
    // With no device object the network counts as reachable, so ads are not suppressed for lack of
    // information.
    return !device || device->internetReachable();
}

// Serves as the lookup that the walks use to turn a priority entry into an adapter. A network
// whose adapter was not found, or one unknown here, gives an empty reference.
AdapterRef Resolve(AD_NETWORK network) {
    AdsState& s = State();
    switch (network) {
        case AD_NETWORK::VideoNetwork: return s._videoNetworkHelper;
        case AD_NETWORK::FAN: return s._FANHelper;
        case AD_NETWORK::GoogleAdmob: return s._adMobHelper;
        case AD_NETWORK::IronSource: return s._ironSourceHelper;
        case AD_NETWORK::AppLovinMAX: return s._MAXHelper;
        default: return {};
    }
}

// Runs a caller's callback under engine::Guarded and skips an empty one, so optional callbacks and
// unassigned hooks need no check at the call site.
template <typename Callback, typename... A>
void Call(const char* where, const Callback& callback, A&&... args) {
    if (callback) engine::Guarded(where, [&] { callback(std::forward<A>(args)...); });
}

WalkVerdict JudgeBool(const bool& loaded) { return loaded ? WalkVerdict::Success : WalkVerdict::Next; }

// Finished wins; Canceled means an ad was shown and the player left it, so nobody else asks.
WalkVerdict JudgeReward(const RewardResult& result) {
    if (result.type == Type::Finished) return WalkVerdict::Success;
    if (result.type == Type::Canceled) return WalkVerdict::Stop;
    return WalkVerdict::Next;
}

// Climbs to the topmost parent, so the manager may sit at any depth inside its template; an object
// without a parent is its own root.
void MarkRootPersistent(engine::GameObject& object) {
    engine::GameObject* root = &object;
    while (root->parent()) root = root->parent();
    root->MarkPersistent();
}

// Parameters are taken by value because the coroutine goes on after ShowBanner has returned;
// references to the caller's arguments would dangle.
engine::Task BannerWalk(AdPlacement::Type placement, BannerTransform transform, BoolDelegate onAdLoaded) {
    WalkPlan<bool> plan;
    plan.ask = [placement, transform](IAdsNetworkHelper& helper, std::function<void(bool)> answer) {
        helper.ShowBanner(placement, transform, std::move(answer));
    };
    plan.judge = JudgeBool;
    plan.pollSeconds = AdsManager::kBannerPollSeconds;
    plan.onAnswer = [placement, transform, onAdLoaded](const bool& shown) {
        // The shown banner is recorded before the callback runs, so IsShowingBanner() is already
        // up to date inside it.
        AdsState& s = State();
        if (shown) {
            s.currentShowingBanner = placement;
            s.currentShowingBannerTransform = transform;
        } else {
            s.currentShowingBanner.reset();
            s.currentShowingBannerTransform.reset();
        }
        Call("AdsManager.ShowBanner callback", onAdLoaded, shown);
    };
    auto outcome = std::make_shared<WalkOutcome<bool>>();
    co_await WalkNetworks<bool>(AdsManager::Instance().GetAdsNetworkPriority(placement), Resolve, std::move(plan),
                                outcome);
}

engine::Task InterstitialLoad(AdPlacement::Type placement, InterstitialDelegate onAdLoaded, bool showLoading) {
    State().isLoadingInterstitial = true;
    WalkPlan<bool> plan;
    plan.ask = [placement, showLoading](IAdsNetworkHelper& helper, std::function<void(bool)> answer) {
        helper.RequestInterstitialNoShow(placement, std::move(answer), showLoading);
    };
    plan.judge = JudgeBool;
    plan.pollSeconds = AdsManager::kLoadPollSeconds;
    auto outcome = std::make_shared<WalkOutcome<bool>>();
    co_await WalkNetworks<bool>(AdsManager::Instance().GetAdsNetworkPriority(placement), Resolve, std::move(plan),
                                outcome);
    // Fetched after the wait, not before, because the state may have been replaced in the
    // meantime.
    AdsState& s = State();
    // Stored before the callback: ShowInterstitialIfDue calls ShowInterstitial from inside it and
    // would otherwise find the adapter of an earlier load, or none.
    if (outcome->succeeded) s.currentAdsHelper = outcome->helper;
    Call("AdsManager.RequestInterstitialNoShow callback", onAdLoaded, outcome->succeeded);
    if (outcome->succeeded) {
        s.OnInterAdLoadedEvent.Invoke(placement);
    } else {
        s.OnInterAdLoadFailedEvent.Invoke(placement, AdsManager::kAllNetworksFailed);
    }
    // The flag stays set through the callback and the events, so a new interstitial request made
    // inside them is refused as still loading.
    State().isLoadingInterstitial = false;
    if (showLoading) AdsManager::ToggleLoading(false);
}

// A walk whose networks answer with a RewardResult: Finished wins, Canceled stops.
engine::Task RewardedWalk(AdPlacement::Type placement,
                          void (IAdsNetworkHelper::*operation)(AdPlacement::Type, RewardDelegate), double pollSeconds,
                          std::shared_ptr<WalkOutcome<RewardResult>> outcome) {
    WalkPlan<RewardResult> plan;
    // The member pointer picks the adapter call, Reward or RequestInterstitialRewardedNoShow, so
    // both share one set of verdicts. The caller creates outcome and reads it after the wait, as
    // the task itself returns no value.
    plan.ask = [placement, operation](IAdsNetworkHelper& helper, RewardDelegate answer) {
        (helper.*operation)(placement, std::move(answer));
    };
    plan.judge = JudgeReward;
    plan.pollSeconds = pollSeconds;
    co_await WalkNetworks<RewardResult>(AdsManager::Instance().GetAdsNetworkPriority(placement), Resolve,
                                        std::move(plan), outcome);
}

engine::Task RewardedInterstitialLoad(AdPlacement::Type placement, RewardDelegate onAdLoaded, bool showLoading) {
    auto outcome = std::make_shared<WalkOutcome<RewardResult>>();
    co_await RewardedWalk(placement, &IAdsNetworkHelper::RequestInterstitialRewardedNoShow,
                          AdsManager::kLoadPollSeconds, outcome);
    if (outcome->succeeded) State().currentRewardInterAdsHelper = outcome->helper;
    // Taken down before the callback, so an overlay that the callback puts up stays up.
    if (showLoading) AdsManager::ToggleLoading(false);
    Call("AdsManager.RequestInterstitialRewardedNoShow callback", onAdLoaded,
         outcome->answered ? outcome->result : RewardResult{});
}

// The caller's screen may have gone while the ad was up; the event still fires.
void DeliverReward(AdPlacement::Type placement, const RewardDelegate& onFinish,
                   const engine::Ref<engine::Object>& screen, bool screenGiven, const RewardResult& result) {
    // An expired reference and one made from null look alike, so screenGiven tells them apart: a
    // caller that passed no screen still gets its callback.
    if (screenGiven && !screen) {
        engine::Log::Info("AdsManager: the screen that asked for reward ad {} has gone; its callback is skipped",
                          placement._Value);
    } else {
        Call("AdsManager.Reward callback", onFinish, result);
    }
    State().OnRewardAdClosedEvent.Invoke(placement, result);
}

engine::Task RewardWalk(AdPlacement::Type placement, RewardDelegate onFinish, engine::Ref<engine::Object> screen,
                        bool screenGiven) {
    RewardResult result;
    AdsState& s = State();
    // A disabled placement or a missing connection skips the walk but not the steps after it, so
    // the caller still gets a result and the overlay put up by Reward comes down.
    if (s.configPlacementHideAds && s.configPlacementHideAds(placement)) {
        result.message = "Disabled";
    } else if (!InternetReachable()) {
        result.message = "No Internet connection";
    } else {
        // Covers the whole walk, not just the time an ad is on screen, and the timestamp marks its
        // start rather than the close of the ad.
        s.showingRewardAd = true;
        s.timeLastShowRewardAd = s.time;
        auto outcome = std::make_shared<WalkOutcome<RewardResult>>();
        co_await RewardedWalk(placement, &IAdsNetworkHelper::Reward, AdsManager::kRewardPollSeconds, outcome);
        if (outcome->answered) result = outcome->result;
    }
    // The callback and the event run first, so inside them ShowingRewardAd() still tells whether a
    // walk took place and the overlay is still up.
    DeliverReward(placement, onFinish, screen, screenGiven, result);
    AdsManager::ToggleLoading(false);
    State().showingRewardAd = false;
    const std::string placementText = placement.ToString();
    // LoadFailed goes to both the load-failure hook and the error-message hook, Loading to the
    // message hook alone; Finished and Canceled reach neither.
    if (result.type == Type::LoadFailed) {
        AdsManager::LogError(result.message, placementText);
        AdsManager::ShowError(result, placementText);
    } else if (result.type == Type::Loading) {
        AdsManager::ShowError(result, placementText);
    }
}

engine::Task AppOpenLoad(AdPlacement::Type placement, InterstitialDelegate onAdLoaded, bool showLoading) {
    State().isLoadingAppOpenAd = true;
    bool loaded = false;
    if (IAdsNetworkHelper* admob = State()._adMobHelper.get()) {
        auto attempt = std::make_shared<std::optional<RewardResult>>();
        // The holder is shared so that an answer arriving late still has somewhere to write, and
        // only the first answer counts.
        RewardDelegate answer = [attempt](RewardResult result) {
            if (*attempt) return;
            *attempt = std::move(result);
        };
        // A failed call that gave no answer is answered here with a default result. The loop below
        // has no time limit and ends only once attempt holds a value.
        if (!engine::Guarded("IAdsNetworkHelper.RequestAppOpenAd", [&] { admob->RequestAppOpenAd(placement, answer); }) &&
            !*attempt)
            answer(RewardResult{});
        while (!*attempt) co_await engine::WaitRealtime{AdsManager::kLoadPollSeconds};
        loaded = (*attempt)->type == Type::Finished;
    }
    Call("AdsManager.RequestAppOpenAd callback", onAdLoaded, loaded);
    State().isLoadingAppOpenAd = false;
    if (showLoading) AdsManager::ToggleLoading(false);
}

}  // namespace

// Returns the live manager or makes one: from the template if that yields an AdsManager, else on a
// bare object. Calling this can therefore create objects and, through Awake, start initialization.
AdsManager& AdsManager::Instance() {
    if (auto* live = InstanceIfAlive()) return *live;
    auto& engine = engine::Engine::Current();
    AdsManager* made = nullptr;
    if (engine.templates().Has(kTemplate)) {
        if (auto* object = engine.templates().Instantiate(kTemplate))
            made = object->GetComponentInChildren<AdsManager>(true);
        if (!made) engine::Log::Error("Template {} made no AdsManager; using a bare one", kTemplate);
    }
    if (!made) made = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    // Awake has registered it unless its object was made inactive.
    if (!State().instance) made->Awake();
    return *State().instance;
}

AdsManager* AdsManager::InstanceIfAlive() {
    auto* live = State().instance.get();
    // A manager already due for destruction counts as gone, so Instance() makes a new one instead
    // of returning one about to vanish.
    return live && !live->IsDestroyRequested() ? live : nullptr;
}

void AdsManager::Awake() {
    // Instance() may call Awake by hand, so a later call by the engine must find the work done.
    if (registered_) return;
    if (auto* live = InstanceIfAlive(); live && live != this) {
        engine::Log::Warning("A second AdsManager was created; destroying it");
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    registered_ = true;
    State().instance = this;
    MarkRootPersistent(gameObject());
    if (initializeAutomatically) Initialize();
}

void AdsManager::OnDestroy() {
    // A rejected duplicate, or an old manager already replaced, must not clear the registration of
    // the current one.
    if (State().instance.get() == this) State().instance.reset();
}

void AdsManager::Update() { State().time += world().time().deltaTime(); }

void AdsManager::FindAdapter(AD_NETWORK network, const char* templatePath) {
    auto& templates = engine::Engine::Current().templates();
    // A missing template just leaves that network out and is logged as information; a template
    // without an adapter is an error, and its instance is destroyed.
    if (!templates.Has(templatePath)) {
        engine::Log::Info("{} not found in Templates", templatePath);
        return;
    }
    engine::GameObject* object = templates.Instantiate(templatePath, &gameObject());
    auto* helper = object ? object->GetComponentInChildren<IAdsNetworkHelper>(true) : nullptr;
    // AdapterRef needs the component behind the interface. Casting a null helper gives null, so
    // the one check below covers a failed instantiation, a missing adapter and an adapter that is
    // not a component.
    auto* component = dynamic_cast<engine::Component*>(helper);
    if (!component) {
        engine::Log::Error("Template {} carries no ad network adapter; {} is skipped", templatePath, ToString(network));
        if (object) engine::GameObject::Destroy(object);
        return;
    }
    AdsState& s = State();
    AdapterRef ref{component, helper};
    switch (network) {
        case AD_NETWORK::GoogleAdmob: s._adMobHelper = ref; break;
        case AD_NETWORK::FAN: s._FANHelper = ref; break;
        case AD_NETWORK::VideoNetwork: s._videoNetworkHelper = ref; break;
        case AD_NETWORK::IronSource: s._ironSourceHelper = ref; break;
        case AD_NETWORK::AppLovinMAX: s._MAXHelper = ref; break;
        default: return;
    }
    s.defaultAdsNetworkHelpers.push_back(ref);
    s.defaultAdsNetworkPriority.push_back(network);
}

void AdsManager::Initialize() {
    AdsState& s = State();
    if (s.initialized) return;
    // Overwrites a toggle assigned earlier, so a custom one has to be set after this runs.
    s.onToggleLoading = [](bool active) { Manager::LoadingAnimation(active); };
    s.noAds.push_back([] { return !InternetReachable(); });
    s.defaultAdsNetworkHelpers.clear();
    s.defaultAdsNetworkPriority.clear();
    // The order of these calls is the default priority. If only the AdMob and AppLovin MAX
    // templates exist, the list becomes GoogleAdmob, AppLovinMAX.
    FindAdapter(AD_NETWORK::GoogleAdmob, kAdmobTemplate);
    FindAdapter(AD_NETWORK::FAN, kFanTemplate);
    FindAdapter(AD_NETWORK::VideoNetwork, kVideoNetworkTemplate);
    FindAdapter(AD_NETWORK::IronSource, kIronSourceTemplate);
    FindAdapter(AD_NETWORK::AppLovinMAX, kMaxTemplate);
    // Set before the event, so a listener can ask for ads at once without DoNotShowAds refusing
    // them as uninitialized.
    s.initialized = true;
    s.OnInitializedEvent.Invoke(true);
}

bool AdsManager::Initialized() { return State().initialized; }
AD_NETWORK AdsManager::CurrentAdNetwork() { return CustomMediation::currentAdNetwork(); }
float AdsManager::TIME_BETWEEN_ADS() { return State().TIME_BETWEEN_ADS; }
void AdsManager::SetTimeBetweenAds(float seconds) { State().TIME_BETWEEN_ADS = seconds; }
float AdsManager::TimeBetweenAppOpenAds() { return State().TIME_BETWEEN_APP_OPEN_ADS; }
void AdsManager::SetTimeBetweenAppOpenAds(float seconds) { State().TIME_BETWEEN_APP_OPEN_ADS = seconds; }
float AdsManager::time() { return State().time; }

void AdsManager::ShowBanner(AdPlacement::Type placementType, BoolDelegate onAdLoaded) {
    ShowBanner(placementType, std::nullopt, std::move(onAdLoaded));
}

void AdsManager::ShowBanner(AdPlacement::Type placementType, std::optional<BannerTransform> bannerTransform,
                            BoolDelegate onAdLoaded) {
    if (State().currentShowingBanner) {
        engine::Log::Info("AdsManager: A banner is already being shown");
        return;
    }
    if (DoNotShowAds(placementType)) {
        Call("AdsManager.ShowBanner callback", onAdLoaded, false);
        return;
    }
    StartTask(BannerWalk(placementType, bannerTransform.value_or(BannerTransform::defaultValue), std::move(onAdLoaded)),
              "AdsManager.ShowBanner");
}

void AdsManager::HideBanner() {
    AdsState& s = State();
    if (!s.initialized) return;
    // The state does not record which adapter shows the banner, so all adapters found are told to
    // hide theirs.
    for (const AdapterRef& adapter : s.defaultAdsNetworkHelpers)
        if (IAdsNetworkHelper* helper = adapter.get())
            engine::Guarded("IAdsNetworkHelper.HideBanner", [helper] { helper->HideBanner(); });
    s.currentShowingBanner.reset();
    s.currentShowingBannerTransform.reset();
}

void AdsManager::RequestInterstitialNoShow(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded,
                                           bool showLoading) {
    if (DoNotShowAds(placementType)) {
        Call("AdsManager.RequestInterstitialNoShow callback", onAdLoaded, false);
        return;
    }
    // One load at a time, because isLoadingInterstitial and currentAdsHelper hold a single value
    // each. Unlike a suppressed request, this refusal also raises the load-failed event.
    if (State().isLoadingInterstitial) {
        engine::Log::Warning(kInterstitialStillLoading);
        Call("AdsManager.RequestInterstitialNoShow callback", onAdLoaded, false);
        State().OnInterAdLoadFailedEvent.Invoke(placementType, kInterstitialStillLoading);
        return;
    }
    // Put up only after both refusals have returned, since InterstitialLoad is what takes it down.
    if (showLoading) ToggleLoading(true);
    StartTask(InterstitialLoad(placementType, std::move(onAdLoaded), showLoading), "AdsManager.Interstitial");
}

void AdsManager::ShowInterstitial(AdPlacement::Type placeType, InterstitialDelegate onAdClosed) {
    AdsState& s = State();
    IAdsNetworkHelper* helper = s.currentAdsHelper.get();
    if (!helper) {
        engine::Log::Error("currentAdsHelper is null due to all ads failed to load");
        return;
    }
    // Set before the adapter is called, because the adapter may report the close during that call
    // and onClose must be the last to write the flag.
    s.showingInterstitial = true;
    auto closed = std::make_shared<bool>(false);
    InterstitialDelegate onClose = [placeType, onAdClosed, closed](bool success) {
        if (*closed) {
            engine::Log::Warning("AdsManager: interstitial {} reported its close again; ignored", placeType._Value);
            return;
        }
        *closed = true;
        State().showingInterstitial = false;
        Call("AdsManager.ShowInterstitial callback", onAdClosed, success);
        State().OnInterAdClosedEvent.Invoke(placeType, success);
    };
    // If the call fails before a close was reported, the close is reported here as unsuccessful,
    // so the flag is cleared and the caller hears back. The closed check avoids a second report.
    if (!engine::Guarded("IAdsNetworkHelper.ShowInterstitial", [&] { helper->ShowInterstitial(placeType, onClose); }) &&
        !*closed)
        onClose(false);
    // Taken when showing is asked, so an ad that fails to show still starts a spacing period.
    State().timeLastShowInterstitial = State().time;
}

// With the default 18 seconds, an interstitial asked for at 100 allows the next from 118: at 117
// the test is 18 <= 17 and fails, at 118 it is 18 <= 18 and passes.
bool AdsManager::HasEnoughTimeBetweenInterstitial() const {
    const AdsState& s = State();
    return s.TIME_BETWEEN_ADS <= s.time - s.timeLastShowInterstitial;
}

// carryOn runs whether or not an ad appears: at once when the spacing period has not passed,
// otherwise when the load request is answered, refusals included. It does not wait for the ad to
// close.
void AdsManager::ShowInterstitialIfDue(AdPlacement::Type placeType, std::function<void()> carryOn) {
    if (!HasEnoughTimeBetweenInterstitial()) {
        Call("AdsManager.ShowInterstitialIfDue carry on", carryOn);
        return;
    }
    RequestInterstitialNoShow(
        placeType,
        [this, placeType, carryOn = std::move(carryOn)](bool loaded) {
            if (loaded) ShowInterstitial(placeType);
            Call("AdsManager.ShowInterstitialIfDue carry on", carryOn);
        },
        true);
}

float AdsManager::GetTimeSinceLastShowInterstitial() const { return State().time - State().timeLastShowInterstitial; }
float AdsManager::GetTimeSinceLastShowRewardAd() const { return State().time - State().timeLastShowRewardAd; }

// Reduces the result to one flag: Finished gives true; Canceled, LoadFailed and Loading all give
// false.
void AdsManager::Reward(BoolDelegate onFinish, AdPlacement::Type placementType, const engine::Object* screen) {
    Reward(
        placementType,
        [onFinish = std::move(onFinish)](RewardResult result) {
            if (onFinish) onFinish(result.type == Type::Finished);
        },
        screen);
}

void AdsManager::Reward(AdPlacement::Type placementType, RewardDelegate onFinish, const engine::Object* screen) {
    // Made first: starting the manager installs the overlay toggle this request puts up.
    AdsManager& ads = Instance();
    ToggleLoading(true);
    engine::Ref<engine::Object> screenRef(const_cast<engine::Object*>(screen));
    ads.StartTask(RewardWalk(placementType, std::move(onFinish), screenRef, screen != nullptr),
                         "AdsManager.Reward");
}

void AdsManager::RequestInterstitialRewardedNoShow(AdPlacement::Type placementType, RewardDelegate onAdLoaded,
                                                   bool showLoading) {
    // Checks the remote switch alone; the noAds conditions and the initialized flag are not
    // consulted.
    if (IsAdsHiddenRemoteConfig(placementType)) {
        Call("AdsManager.RequestInterstitialRewardedNoShow callback", onAdLoaded,
             RewardResult{Type::LoadFailed, "This Ads has been disabled"});
        return;
    }
    if (showLoading) ToggleLoading(true);
    StartTask(RewardedInterstitialLoad(placementType, std::move(onAdLoaded), showLoading),
              "AdsManager.RewardedInterstitial");
}

void AdsManager::ShowInterstitialRewarded(AdPlacement::Type placeType, RewardDelegate onAdClosed) {
    IAdsNetworkHelper* helper = State().currentRewardInterAdsHelper.get();
    if (!helper) {
        engine::Log::Error("currentRewardInterAdsHelper is null due to all ads failed to load");
        Call("AdsManager.ShowInterstitialRewarded callback", onAdClosed, RewardResult{});
        return;
    }
    auto answered = std::make_shared<bool>(false);
    // Makes the caller's callback run at most once, so the fallback after a failed call does
    // nothing if the adapter has already answered.
    RewardDelegate once = [onAdClosed, answered](RewardResult result) {
        if (*answered) return;
        *answered = true;
        Call("AdsManager.ShowInterstitialRewarded callback", onAdClosed, std::move(result));
    };
    if (!engine::Guarded("IAdsNetworkHelper.ShowInterstitialRewarded", [&] { helper->ShowInterstitialRewarded(placeType, once); }))
        once(RewardResult{});
}

void AdsManager::RequestAppOpenAd(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded,
                                  bool showLoading) {
    if (DoNotShowAds(placementType)) {
        Call("AdsManager.RequestAppOpenAd callback", onAdLoaded, false);
        return;
    }
    if (State().isLoadingAppOpenAd) {
        engine::Log::Warning("Previous app open ad request is still loading");
        Call("AdsManager.RequestAppOpenAd callback", onAdLoaded, false);
        return;
    }
    if (showLoading) ToggleLoading(true);
    StartTask(AppOpenLoad(placementType, std::move(onAdLoaded), showLoading), "AdsManager.AppOpen");
}

void AdsManager::ShowAppOpenAd(AdPlacement::Type placementType, InterstitialDelegate onAdClosed) {
    AdsState& s = State();
    if (!DoNotShowAds(placementType) && HasEnoughTimeBetweenAppOpenAd()) {
        if (IAdsNetworkHelper* admob = s._adMobHelper.get()) {
            auto closed = std::make_shared<bool>(false);
            InterstitialDelegate once = [onAdClosed, closed](bool success) {
                if (*closed) return;
                *closed = true;
                Call("AdsManager.ShowAppOpenAd callback", onAdClosed, success);
            };
            // Stamped before the call, so a show that fails also uses up the spacing period.
            s.timeLastShowAppOpenAd = s.time;
            if (!engine::Guarded("IAdsNetworkHelper.ShowAppOpenAd", [&] { admob->ShowAppOpenAd(placementType, once); }))
                once(false);
            return;
        }
        engine::Log::Error("Show Open Ad failed. No Admob Helper.");
    }
    // Reached when the ad is suppressed, the last one was too recent or there is no AdMob adapter;
    // all three answer false.
    Call("AdsManager.ShowAppOpenAd callback", onAdClosed, false);
}

bool AdsManager::HasEnoughTimeBetweenAppOpenAd() const {
    const AdsState& s = State();
    return s.TIME_BETWEEN_APP_OPEN_ADS <= s.time - s.timeLastShowAppOpenAd;
}

bool AdsManager::DoNotShowAds(AdPlacement::Type placementType) const {
    const AdsState& s = State();
    if (!s.initialized) {
        engine::Log::Error("AdsManager has not been initialized.");
        return true;
    }
    // Conditions are asked in the order they were added, and the first true ends the search. One
    // that fails before answering leaves suppress false and so does not block ads.
    for (const NoAdsDelegate& condition : s.noAds) {
        bool suppress = false;
        if (condition) engine::Guarded("AdsManager.noAds", [&] { suppress = condition(); });
        if (suppress) return true;
    }
    return IsAdsHiddenRemoteConfig(placementType);
}

bool AdsManager::IsAdsHiddenRemoteConfig(AdPlacement::Type placementType) const {
    const AdsState& s = State();
    bool hidden = false;
    if (s.configPlacementHideAds)
        engine::Guarded("AdsManager.configPlacementHideAds", [&] { hidden = s.configPlacementHideAds(placementType); });
    return hidden;
}

IAdsNetworkHelper* AdsManager::GetAdsNetworkHelper(AD_NETWORK adsNetworkID) const {
    return Resolve(adsNetworkID).get();
}

// Uses the hook's list for this placement if it gives one, else the default order. A list that is
// configured but empty is used as it stands and so names no network to ask.
std::vector<AD_NETWORK> AdsManager::GetAdsNetworkPriority(AdPlacement::Type placementType) const {
    const AdsState& s = State();
    std::optional<std::vector<AD_NETWORK>> configured;
    if (s.configPlacementAdsNetworkPriority)
        engine::Guarded("AdsManager.configPlacementAdsNetworkPriority",
                        [&] { configured = s.configPlacementAdsNetworkPriority(placementType); });
    return configured ? *configured : s.defaultAdsNetworkPriority;
}

std::vector<AD_NETWORK> AdsManager::defaultAdsNetworkPriority() const { return State().defaultAdsNetworkPriority; }

void AdsManager::ShowError(const RewardResult& msg, const std::string& placementType) {
    Call("AdsManager.showErrorMessage", State().showErrorMessage, msg, placementType);
}

void AdsManager::LogError(const std::string& msg, const std::string& placementType) {
    Call("AdsManager.onAdLoadFailed", State().onAdLoadFailed, msg, placementType);
}

void AdsManager::ToggleLoading(bool active) {
    // Empty until Initialize installs the default toggle, unless one is assigned first; until then
    // a warning line takes the place of the overlay.
    const ToggleLoadingDelegate& toggle = State().onToggleLoading;
    if (!toggle) {
        engine::Log::Warning("AdsManager: the loading overlay should now be {}; assign onToggleLoading to show it",
                             active ? "on" : "off");
        return;
    }
    Call("AdsManager.onToggleLoading", toggle, active);
}

bool AdsManager::ShowingInterstitial() { return State().showingInterstitial; }
bool AdsManager::ShowingRewardAd() { return State().showingRewardAd; }
bool AdsManager::IsLoadingInterstitial() { return State().isLoadingInterstitial; }
bool AdsManager::IsLoadingAppOpenAd() { return State().isLoadingAppOpenAd; }
bool AdsManager::IsShowingBanner() { return State().currentShowingBanner.has_value(); }
std::optional<AdPlacement::Type> AdsManager::CurrentShowingBanner() { return State().currentShowingBanner; }
std::optional<BannerTransform> AdsManager::CurrentShowingBannerTransform() {
    return State().currentShowingBannerTransform;
}
IAdsNetworkHelper* AdsManager::currentAdsHelper() const { return State().currentAdsHelper.get(); }
IAdsNetworkHelper* AdsManager::currentRewardInterAdsHelper() const {
    return State().currentRewardInterAdsHelper.get();
}

// Can be called before Initialize, which adds its own condition without clearing the list. Nothing
// here removes a single condition, so one that should lapse must start returning false.
void AdsManager::AddNoAds(NoAdsDelegate condition) { State().noAds.push_back(std::move(condition)); }
AdsManager::ConfigPlacementHideAds& AdsManager::configPlacementHideAds() { return State().configPlacementHideAds; }
AdsManager::ConfigPlacementAdsNetworkPriority& AdsManager::configPlacementAdsNetworkPriority() {
    return State().configPlacementAdsNetworkPriority;
}
AdsManager::HandleOnAdLoadFailed& AdsManager::onAdLoadFailed() { return State().onAdLoadFailed; }
AdsManager::HandleOnShowErrorMessage& AdsManager::showErrorMessage() { return State().showErrorMessage; }
AdsManager::ToggleLoadingDelegate& AdsManager::onToggleLoading() { return State().onToggleLoading; }

// Subscriptions belong to the current engine's state; after a change of engine, listeners have to
// subscribe again.
engine::Event<bool>& AdsManager::OnInitializedEvent() { return State().OnInitializedEvent; }
engine::Event<AdPlacement::Type>& AdsManager::OnInterAdLoadedEvent() { return State().OnInterAdLoadedEvent; }
engine::Event<AdPlacement::Type, std::string>& AdsManager::OnInterAdLoadFailedEvent() {
    return State().OnInterAdLoadFailedEvent;
}
engine::Event<AdPlacement::Type, bool>& AdsManager::OnInterAdClosedEvent() { return State().OnInterAdClosedEvent; }
engine::Event<AdPlacement::Type, RewardResult>& AdsManager::OnRewardAdClosedEvent() {
    return State().OnRewardAdClosedEvent;
}

// The next State() call builds a new block with default values; references obtained from the
// accessors above are invalid from here on.
void AdsManager::ResetForTests() { Slot().reset(); }

}  // namespace qm
