/*
 * Copies the ad options and the device size from the command line into the ad source's options,
 * adding the caller's seed and package folder.
 */
#include "app/AdSourceSetup.h"

namespace qm::app {

sdk::AdSourceOptions AdSourceSetup(const Options& options, uint64_t seed, const std::string& packageFolder) {
    sdk::AdSourceOptions out;
    out.serverUrl = options.adsServer;
    out.fillRate = options.adsFill;
    out.latencySeconds = options.adsLatency;
    out.seed = seed;
    out.assetsDir = packageFolder;
    out.screenWidth = options.deviceWidth;
    out.screenHeight = options.deviceHeight;
    return out;
}

}  // namespace qm::app
