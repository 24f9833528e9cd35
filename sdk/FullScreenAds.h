#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/FullScreenAd.h"
#include "sdk/MobileAdsCore.h"

namespace qm::sdk {

// The full-screen ad kinds. Each loads through a static Load whose completion runs on the
// SDK's worker thread with the ad or the load error:
//
//   InterstitialAd::Load(unit, AdRequest{}, [](std::shared_ptr<InterstitialAd> ad,
//                                              std::optional<LoadAdError> error) { ... });
template <typename Ad, AdFormat kFormat>
class FullScreenAdKind : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<LoadAdError> error)>;

    FullScreenAdKind(std::string adUnitId, AdCreative creative)
        : FullScreenAd(kFormat, std::move(adUnitId), std::move(creative)) {}

    static void Load(const std::string& adUnitId, const AdRequest& /*request*/, LoadCallback onLoaded) {
        MobileAdsCore::Get().Load(kFormat, adUnitId,
                                  [adUnitId, onLoaded](std::optional<AdCreative> creative,
                                                       std::optional<LoadAdError> error) {
                                      if (!onLoaded) return;
                                      if (creative) {
                                          onLoaded(std::make_shared<Ad>(adUnitId, std::move(*creative)), std::nullopt);
                                      } else {
                                          onLoaded(nullptr, std::move(error));
                                      }
                                  });
    }
};

class InterstitialAd : public FullScreenAdKind<InterstitialAd, AdFormat::Interstitial> {
public:
    using FullScreenAdKind::FullScreenAdKind;
    void Show() { ShowAd(nullptr); }
};

class AppOpenAd : public FullScreenAdKind<AppOpenAd, AdFormat::AppOpen> {
public:
    using FullScreenAdKind::FullScreenAdKind;
    void Show() { ShowAd(nullptr); }
};

// The reward callback runs on the worker thread once the countdown has run out on screen.
class RewardedAd : public FullScreenAdKind<RewardedAd, AdFormat::Rewarded> {
public:
    using FullScreenAdKind::FullScreenAdKind;
    void Show(std::function<void(Reward)> onUserEarnedReward) { ShowAd(std::move(onUserEarnedReward)); }
};

class RewardedInterstitialAd : public FullScreenAdKind<RewardedInterstitialAd, AdFormat::RewardedInterstitial> {
public:
    using FullScreenAdKind::FullScreenAdKind;
    void Show(std::function<void(Reward)> onUserEarnedReward) { ShowAd(std::move(onUserEarnedReward)); }
};

}  // namespace qm::sdk
