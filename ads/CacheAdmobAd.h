#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdPlacement.h"
#include "ads/RewardResult.h"
#include "sdk/FullScreenAds.h"

namespace qm {

// Keeps rewarded videos and app-open ads loaded ahead of time, per placement (or, with
// sameAdTypeShareCache, in one list per kind), so that a request can show one at once. All
// state lives in the running engine's context; every SDK answer is handled on the main thread.
class CacheAdmobAd {
public:
    enum class AdStatus { LoadFailed = 0, Finished = 1, Canceled = 2, Loading = 3, LoadSuccess = 4 };
    enum class AdmobType { RewardedVideo, AppOpen };

    struct CachedAdContainer {
        AdPlacement::Type placementId;
        AdStatus status = AdStatus::Loading;
        std::shared_ptr<sdk::FullScreenAd> ad;  // set once loaded
        AdmobType admobType = AdmobType::RewardedVideo;

        std::shared_ptr<sdk::RewardedAd> GetRewardedAd() const;
        std::shared_ptr<sdk::AppOpenAd> GetAppOpenAd() const;
        bool IsAdLoaded() const;
        void DestroyAd();
    };
    using Container = std::shared_ptr<CachedAdContainer>;

    static int MaxCacheAdAmount();
    static void SetMaxCacheAdAmount(int amount);
    static bool SameAdTypeShareCache();
    static void SetSameAdTypeShareCache(bool share);

    static void PreloadRewardAd(AdPlacement::Type placement);
    static void PreloadAppOpenAd(AdPlacement::Type placement, RewardDelegate onAdLoaded);
    template <typename T>
    static void PreloadAd(AdPlacement::Type placement, RewardDelegate onAdLoaded = {});

    // LoadSuccess with the ad taken out of the cache; Loading (nothing ready yet); LoadFailed
    // (every ad of the list failed; the list is left empty).
    template <typename T>
    static AdStatus GetReadyAd(AdPlacement::Type placement, std::shared_ptr<T>& ad);

    // Adds one preload when the placement's list holds fewer than MaxCacheAdAmount.
    template <typename T>
    static void CheckAdQueueSizeAndPreload(AdPlacement::Type placement);

    // The list a request of this kind and placement uses (read-only view for tests).
    static AdPlacement::Type KeyOf(AdmobType type, AdPlacement::Type placement);
    static std::vector<Container> ListOf(AdmobType type, AdPlacement::Type placement);

    static void ResetForTests();

private:
    static AdStatus TakeReady(AdmobType type, AdPlacement::Type placement, std::shared_ptr<sdk::FullScreenAd>& ad);
    static void CheckQueue(AdmobType type, AdPlacement::Type placement);
};

template <typename T>
constexpr CacheAdmobAd::AdmobType AdmobTypeOf() {
    if constexpr (std::is_same_v<T, sdk::AppOpenAd>) {
        return CacheAdmobAd::AdmobType::AppOpen;
    } else {
        static_assert(std::is_same_v<T, sdk::RewardedAd>, "the cache keeps rewarded videos and app-open ads");
        return CacheAdmobAd::AdmobType::RewardedVideo;
    }
}

template <typename T>
void CacheAdmobAd::PreloadAd(AdPlacement::Type placement, RewardDelegate onAdLoaded) {
    if constexpr (AdmobTypeOf<T>() == AdmobType::AppOpen) {
        PreloadAppOpenAd(placement, std::move(onAdLoaded));
    } else {
        PreloadRewardAd(placement);
    }
}

template <typename T>
CacheAdmobAd::AdStatus CacheAdmobAd::GetReadyAd(AdPlacement::Type placement, std::shared_ptr<T>& ad) {
    std::shared_ptr<sdk::FullScreenAd> taken;
    AdStatus status = TakeReady(AdmobTypeOf<T>(), placement, taken);
    ad = std::dynamic_pointer_cast<T>(taken);
    return status;
}

template <typename T>
void CacheAdmobAd::CheckAdQueueSizeAndPreload(AdPlacement::Type placement) {
    CheckQueue(AdmobTypeOf<T>(), placement);
}

}  // namespace qm
