#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdPlacement.h"
#include "ads/BannerTransform.h"
#include "ads/CustomMediation.h"
#include "ads/IAdsNetworkHelper.h"
#include "ads/RewardResult.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace qm {

// The one front door for ads. Every request walks the placement's networks in priority order
// and falls through to the next when one fails; remote configuration hides placements and
// orders networks through two hooks, the game supplies the error popup, the analytics of ad
// events and the loading overlay through further hooks. The manager also keeps the spacing
// between interstitials and between app-open ads.
//
// The component lives on a persistent object; all state (hooks, flags, adapters, clocks)
// lives in one object per engine that tests throw away with ResetForTests().
//
//   AdsManager::Instance().ShowBanner(AdPlacement::GameBanner, [](bool shown) { ... });
//   AdsManager::Reward(AdPlacement::RewardMoreHint, [](RewardResult r) { ... });
class AdsManager : public engine::Component {
public:
    using BoolDelegate = qm::BoolDelegate;
    using InterstitialDelegate = qm::InterstitialDelegate;
    // Answers true to suppress ads now.
    using NoAdsDelegate = std::function<bool()>;
    using ConfigPlacementHideAds = std::function<bool(AdPlacement::Type placementType)>;
    // Nothing keeps the default order.
    using ConfigPlacementAdsNetworkPriority =
        std::function<std::optional<std::vector<AD_NETWORK>>(AdPlacement::Type placementType)>;
    using HandleOnAdLoadFailed = std::function<void(const std::string& message, const std::string& placementID)>;
    using HandleOnShowErrorMessage = std::function<void(const RewardResult& message, const std::string& placementID)>;
    using ToggleLoadingDelegate = std::function<void(bool active)>;

    static constexpr const char* kTemplate = "AdsManager";
    // Packed templates of the adapters, in the order of the default priority.
    static constexpr const char* kAdmobTemplate = "AdmobManager";
    static constexpr const char* kFanTemplate = "FacebookAudienceNetworkHelper";
    static constexpr const char* kVideoNetworkTemplate = "VideoNetworkAdapter";
    static constexpr const char* kIronSourceTemplate = "IronSourceHelper";
    static constexpr const char* kMaxTemplate = "VelkRes/MAXAdsWrapper";
    // Real seconds between looks at a walk's pending answer.
    static constexpr double kBannerPollSeconds = 0.3;
    static constexpr double kLoadPollSeconds = 0.05;
    static constexpr double kRewardPollSeconds = 0.3;
    static constexpr float kNeverShown = -9999;
    static constexpr const char* kInterstitialStillLoading = "Previous interstitial request is still loading";
    static constexpr const char* kAllNetworksFailed = "All ad networks load failed";

    // Set it before the object wakes (in the template) to start without Initialize.
    bool initializeAutomatically = true;

    // The live manager; made from the template "AdsManager" (or as a bare persistent object
    // when none is registered) on first use.
    static AdsManager& Instance();
    static AdsManager* InstanceIfAlive();

    // Finds the adapters; once only.
    void Initialize();
    static bool Initialized();
    static AD_NETWORK CurrentAdNetwork();
    static float TIME_BETWEEN_ADS();
    static void SetTimeBetweenAds(float seconds);
    static float TimeBetweenAppOpenAds();
    static void SetTimeBetweenAppOpenAds(float seconds);
    // Scaled game seconds counted by the manager; the spacing clock.
    static float time();

    // Banner: one at a time; the caller hears every network's answer (false for each that
    // failed before the one that showed it).
    void ShowBanner(AdPlacement::Type placementType, BoolDelegate onAdLoaded);
    void ShowBanner(AdPlacement::Type placementType, std::optional<BannerTransform> bannerTransform,
                    BoolDelegate onAdLoaded);
    void HideBanner();

    void RequestInterstitialNoShow(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded,
                                   bool showLoading);
    void ShowInterstitial(AdPlacement::Type placeType, InterstitialDelegate onAdClosed = {});
    bool HasEnoughTimeBetweenInterstitial() const;
    // What every game screen does for an interstitial: when the spacing allows, load one with
    // the overlay up and show it if it loaded; carryOn runs once either way, without waiting
    // for the ad to close.
    void ShowInterstitialIfDue(AdPlacement::Type placeType, std::function<void()> carryOn);
    float GetTimeSinceLastShowInterstitial() const;
    float GetTimeSinceLastShowRewardAd() const;

    // Rewarded video. The callback gets the result exactly once. With a screen given, the
    // callback is skipped (and logged) when that screen has gone by the time the result
    // comes; OnRewardAdClosedEvent still fires, so a reward earned meanwhile is still granted
    // by whoever listens there.
    static void Reward(BoolDelegate onFinish, AdPlacement::Type placementType,
                       const engine::Object* screen = nullptr);
    static void Reward(AdPlacement::Type placementType, RewardDelegate onFinish,
                       const engine::Object* screen = nullptr);

    void RequestInterstitialRewardedNoShow(AdPlacement::Type placementType, RewardDelegate onAdLoaded,
                                           bool showLoading);
    void ShowInterstitialRewarded(AdPlacement::Type placeType, RewardDelegate onAdClosed);

    // App-open ads go to the AdMob adapter alone.
    void RequestAppOpenAd(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded, bool showLoading);
    void ShowAppOpenAd(AdPlacement::Type placementType, InterstitialDelegate onAdClosed);
    bool HasEnoughTimeBetweenAppOpenAd() const;

    bool DoNotShowAds(AdPlacement::Type placementType) const;
    bool IsAdsHiddenRemoteConfig(AdPlacement::Type placementType) const;
    IAdsNetworkHelper* GetAdsNetworkHelper(AD_NETWORK adsNetworkID) const;
    std::vector<AD_NETWORK> GetAdsNetworkPriority(AdPlacement::Type placementType) const;
    // The adapters found at start-up and their network numbers, in the same order.
    std::vector<AD_NETWORK> defaultAdsNetworkPriority() const;

    static void ShowError(const RewardResult& msg, const std::string& placementType);
    static void LogError(const std::string& msg, const std::string& placementType);
    static void ToggleLoading(bool active);

    static bool ShowingInterstitial();
    static bool ShowingRewardAd();
    static bool IsLoadingInterstitial();
    static bool IsLoadingAppOpenAd();
    static bool IsShowingBanner();
    static std::optional<AdPlacement::Type> CurrentShowingBanner();
    static std::optional<BannerTransform> CurrentShowingBannerTransform();
    // The adapters that last loaded an interstitial / a rewarded interstitial.
    IAdsNetworkHelper* currentAdsHelper() const;
    IAdsNetworkHelper* currentRewardInterAdsHelper() const;

    // Hooks. noAds conditions are asked in the order added; the first true suppresses.
    static void AddNoAds(NoAdsDelegate condition);
    static ConfigPlacementHideAds& configPlacementHideAds();
    static ConfigPlacementAdsNetworkPriority& configPlacementAdsNetworkPriority();
    static HandleOnAdLoadFailed& onAdLoadFailed();
    static HandleOnShowErrorMessage& showErrorMessage();
    static ToggleLoadingDelegate& onToggleLoading();

    static engine::Event<bool>& OnInitializedEvent();
    static engine::Event<AdPlacement::Type>& OnInterAdLoadedEvent();
    static engine::Event<AdPlacement::Type, std::string>& OnInterAdLoadFailedEvent();
    static engine::Event<AdPlacement::Type, bool>& OnInterAdClosedEvent();
    static engine::Event<AdPlacement::Type, RewardResult>& OnRewardAdClosedEvent();

    // Throws away all state; the next use starts afresh.
    static void ResetForTests();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FindAdapter(AD_NETWORK network, const char* templatePath);
    bool registered_ = false;
};

}  // namespace qm
