#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "ads/AdPlacement.h"
#include "engine/core/Event.h"

namespace qm {

// What an ad event of the AdMob adapter carries besides its placement: the SDK's message for
// failures, the ad's value for paid events, the reward for an earned one.
struct AdMobEventArgs {
    std::string message;
    struct Value {
        std::string currencyCode;
        int64_t valueMicros = 0;
        std::string precision;  // the SDK's precision type by name, e.g. "PRECISE"
    };
    std::optional<Value> value;
    struct Reward {
        std::string type;
        int64_t amount = 0;
    };
    std::optional<Reward> reward;
};

using AdMobEvent = engine::Event<AdPlacement::Type, const AdMobEventArgs&>;

// The adapter's public events, one chain per ad kind and happening. The adapter fires them on
// the main thread; the game's ad hooks turn them into analytics, revenue and muting.
struct AdMobEvents {
    AdMobEvent onBannerFailedToLoad, onBannerPaidEvent;

    AdMobEvent onInterstitialLoaded, onInterstitialFailedToLoad, onInterstitialOpening, onInterstitialClosed,
        onInterstitialFailedToShow, onInterstitialImpression, onInterstitialPaidEvent;

    AdMobEvent onRewardAdLoaded, onRewardAdOpening, onRewardAdClosed, onRewardAdFailedToShow,
        onRewardAdDidRecordImpression, onRewardAdFailedToLoad, onRewardAdPaidEvent, onRewardAdUserEarnReward;

    AdMobEvent onAOAdPaidEvent, onAOAdFailedToPresentFullScreenContent, onAOAdDidPresentFullScreenContent,
        onAOAdDidDismissFullScreenContent, onAOAdDidRecordImpression;

    // The events of the running engine (kept in its context, so each test starts with none).
    static AdMobEvents& Current();
};

}  // namespace qm
