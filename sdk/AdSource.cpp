/*
 * Maps each ad kind to its protocol name; a value outside the enum falls past the switch and reads
 * as "banner".
 */
#include "sdk/AdSource.h"

namespace qm::sdk {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::RewardedInterstitial: return "rewarded_interstitial";
        case AdFormat::AppOpen: return "app_open";
    }
    return "banner";
}

}  // namespace qm::sdk
