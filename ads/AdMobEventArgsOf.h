#pragma once
#include "ads/AdMobEvents.h"
#include "sdk/MobileAdsTypes.h"

namespace qm {

// The public event arguments made from what the SDK delivers.
inline AdMobEventArgs ArgsOf(const sdk::AdError& error) { return AdMobEventArgs{error.message, {}, {}}; }

inline AdMobEventArgs ArgsOf(const sdk::AdValue& value) {
    AdMobEventArgs args;
    args.value = AdMobEventArgs::Value{value.currencyCode, value.valueMicros, sdk::ToString(value.precision)};
    return args;
}

inline AdMobEventArgs ArgsOf(const sdk::Reward& reward) {
    AdMobEventArgs args;
    args.reward = AdMobEventArgs::Reward{reward.type, reward.amount};
    return args;
}

}  // namespace qm
