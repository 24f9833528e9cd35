/*
 * Fixed message texts for ad results; the adapter's RewardWait picks among them when a wait ends
 * with no ad to show.
 */
#pragma once

namespace qm {

// The AdMob adapter's messages.
struct AdMobConst {
    static constexpr const char* rewardAdSelfTimeoutMsg = "Rewarded Ad self timeout.";
    static constexpr const char* adLoadFailCheckConnectionMsg = "Ad loads failed. Please check internet connection.";
    static constexpr const char* loadingRewardAdMsg = "Loading Reward Ad.";
    static constexpr const char* noInternetConnectionMsg = "No internet connection.";
};

}  // namespace qm
