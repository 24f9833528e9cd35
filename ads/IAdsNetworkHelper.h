#pragma once
#include <functional>

#include "ads/AdPlacement.h"
#include "ads/BannerTransform.h"
#include "ads/RewardResult.h"

namespace qm {

using BoolDelegate = std::function<void(bool reward)>;
using InterstitialDelegate = std::function<void(bool isSuccess)>;

// What every ad network adapter offers the ads manager. Every request must be answered, and
// every answer must come on the main thread: the manager waits for it.
class IAdsNetworkHelper {
public:
    virtual ~IAdsNetworkHelper() = default;

    virtual void ShowBanner(AdPlacement::Type placementType, BoolDelegate onAdLoaded) = 0;
    // onAdLoaded(true) once the banner is loaded and shown, (false) when loading fails.
    virtual void ShowBanner(AdPlacement::Type placementType, const BannerTransform& bannerTransform,
                            BoolDelegate onAdLoaded) = 0;
    virtual void HideBanner() = 0;
    // Shows the interstitial loaded before; true when it closes, false when it cannot show.
    virtual void ShowInterstitial(AdPlacement::Type placementType, InterstitialDelegate onAdClosed) = 0;
    virtual void RequestInterstitialNoShow(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded,
                                           bool showLoading) = 0;
    // Answers Finished once loaded.
    virtual void RequestInterstitialRewardedNoShow(AdPlacement::Type placementType, RewardDelegate onAdLoaded) = 0;
    virtual void ShowInterstitialRewarded(AdPlacement::Type placementType, RewardDelegate onAdClosed) = 0;
    // Finds or waits for a ready rewarded video and shows it; answers once, after it closes
    // or the wait fails.
    virtual void Reward(AdPlacement::Type placementType, RewardDelegate onFinish) = 0;
    // Answers Finished once loaded.
    virtual void RequestAppOpenAd(AdPlacement::Type placementType, RewardDelegate onAdLoaded) = 0;
    // true when dismissed, false when none is ready or it fails to present.
    virtual void ShowAppOpenAd(AdPlacement::Type placementType, InterstitialDelegate onAdClosed) = 0;
};

}  // namespace qm
