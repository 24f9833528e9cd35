#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdObject.h"
#include "ads/AdmobBannerAdObject.h"
#include "ads/IAdsNetworkHelper.h"
#include "engine/core/Component.h"
#include "sdk/FullScreenAds.h"
#include "sdk/MobileAdsTypes.h"

namespace engine {
class Templates;
}

namespace qm {

// The AdMob network adapter: banners, interstitials, rewarded interstitials, and rewarded
// videos and app-open ads from the preload cache, over the Mobile Ads SDK stand-in. Every SDK
// answer and event is queued to the main thread before it touches any state; the ad events
// are republished, tagged with the placement, on AdMobEvents::Current().
//
// Every request is answered: loads that the SDK leaves unanswered end with the self time-outs
// (12 s of game time, or a real-time budget while game time stands still), and an ad that
// fails to show answers its caller with a failure.
class AdMobManager : public engine::Component, public IAdsNetworkHelper {
public:
    static constexpr const char* kTemplate = "AdmobManager";
    static constexpr float TIMEOUT_LOADAD = 12;
    static constexpr float TIMEOUT_LOADREWARDAD = 12;
    // Real seconds after which a self time-out fires even though game time stood still.
    static constexpr double kRealTimeBudgetSeconds = 30;
    static constexpr double kRewardPollSeconds = 0.1;

    // Registers the adapter's template under the name the ads manager looks for.
    static void RegisterTemplate(engine::Templates& templates);
    // The live adapter; made through the ads manager's start-up when there is none yet.
    static AdMobManager* instance();

    // Hands the action to the main-thread queue (any thread).
    static void QueueMainThreadExecution(std::function<void()> action);

    void ShowBanner(AdPlacement::Type placementType, BoolDelegate onAdLoaded) override;
    void ShowBanner(AdPlacement::Type placementType, const BannerTransform& bannerTransform,
                    BoolDelegate onAdLoaded) override;
    void HideBanner() override;
    void ShowInterstitial(AdPlacement::Type placementType, InterstitialDelegate onAdClosed) override;
    void RequestInterstitialNoShow(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded,
                                   bool showLoading) override;
    void RequestInterstitialRewardedNoShow(AdPlacement::Type placementType, RewardDelegate onAdLoaded) override;
    void ShowInterstitialRewarded(AdPlacement::Type placementType, RewardDelegate onAdClosed) override;
    void Reward(AdPlacement::Type placementType, RewardDelegate onFinish) override;
    void RequestAppOpenAd(AdPlacement::Type placementType, RewardDelegate onAdLoaded) override;
    void ShowAppOpenAd(AdPlacement::Type placementType, InterstitialDelegate onAdClosed) override;

    void DestroyBanner();
    void RequestBanner(AdPlacement::Type placementType, sdk::AdSize adSize, sdk::AdPosition adPosition,
                       BoolDelegate onAdLoaded);

    bool showingAds() const { return showingAds_; }
    bool interstitialLoaded() const { return static_cast<bool>(interstitial_); }
    const AdmobBannerAdObject* currentBannerAd() const { return currentBannerAd_.get(); }
    static std::string bannerId();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // What the adapter records of an interstitial's placement.
    struct PlacementRecord {
        AdPlacement::Type placementType;
    };

private:
    // Made on the main thread; SDK handlers carry it to the worker and back, so an adapter
    // that has gone meanwhile is never touched.
    engine::Ref<AdMobManager> Handle() { return engine::Ref<AdMobManager>(this); }
    static void Post(const engine::Ref<AdMobManager>& self, std::function<void(AdMobManager&)> action);
    void Queue(std::function<void(AdMobManager&)> action);
    // Interstitial handling, on the main thread.
    void StartInterstitialLoad(const std::string& unit);
    void OnInterstitialLoaded(std::shared_ptr<sdk::InterstitialAd> ad);
    void OnInterstitialFailedToLoad(const sdk::LoadAdError& error);
    void SubscribeInterstitial(const std::shared_ptr<sdk::InterstitialAd>& ad);
    void StartInterstitialTimeout();
    void StopInterstitialTimeout();
    void AnswerInterstitialLoaded(bool loaded);
    void AnswerInterstitialClosed(bool success);
    void ShowRewarded(AdPlacement::Type placement, std::shared_ptr<sdk::RewardedAd> ad, RewardDelegate onFinish);
    void AnswerRewardedInterstitial(RewardResult result);
    void OnBannerLoaded(const std::shared_ptr<AdmobBannerAdObject>& banner);
    void OnBannerFailed(const std::shared_ptr<AdmobBannerAdObject>& banner, const sdk::LoadAdError& error);

    friend engine::Task InterstitialSelfTimeout(AdMobManager& self, uint64_t generation);
    friend engine::Task RewardWait(AdMobManager& self, AdPlacement::Type placement, RewardDelegate onFinish);

    std::shared_ptr<AdmobBannerAdObject> currentBannerAd_;

    std::shared_ptr<sdk::InterstitialAd> interstitial_;  // loaded
    uint64_t interstitialGeneration_ = 0;  // answers of an abandoned load are dropped
    PlacementRecord currentInterstitialAdObj_{}, loadingInterstitialAdObj_{};
    InterstitialDelegate interstitialLoadedDelegate_, interstitialFinishDelegate_;
    std::optional<engine::TaskId> coTimeoutLoad_;
    uint64_t timeoutGeneration_ = 0;
    bool lastInterstitialRequestIsFailed_ = false;

    std::shared_ptr<sdk::RewardedInterstitialAd> rewardedInterstitialAd_;
    RewardDelegate adsInterstitialRewardedCallback_;


    bool showingAds_ = false;
    bool registered_ = false;
};

}  // namespace qm
