/*
 * Looks up the fixed countdown, value and reward for an ad format.
 */
#include "sdk/HouseAdTerms.h"

namespace qm::sdk {

HouseAdTerms HouseAdTerms::For(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return {0, 150, std::nullopt};
        case AdFormat::Interstitial: return {5, 2500, std::nullopt};
        case AdFormat::AppOpen: return {5, 2000, std::nullopt};
        case AdFormat::Rewarded: return {10, 6000, AdReward{"reward", 1}};
        case AdFormat::RewardedInterstitial: return {10, 5000, AdReward{"reward", 1}};
    }
    // A format with no case above gets no countdown, zero value and no reward.
    return {};
}

}  // namespace qm::sdk
