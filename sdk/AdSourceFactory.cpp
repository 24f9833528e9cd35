/*
 * Turns the ad options into one ad source: a non-empty server URL gives the HTTP source with its
 * limits, an empty one the house source.
 */
#include "sdk/AdSourceFactory.h"

#include "engine/core/Log.h"
#include "sdk/HttpClient.h"
#include "sdk/HouseAdSource.h"

namespace qm::sdk {

std::unique_ptr<AdSource> MakeAdSource(const AdSourceOptions& options) {
    if (!options.serverUrl.empty()) {
        engine::Log::Info("Ads come from the ad server at {}", RedactUrl(options.serverUrl));
        return std::make_unique<HttpAdSource>(options.serverUrl, options.limits);
    }
    // Values go over unchecked; HouseAdSource bounds the fill rate and latency itself.
    HouseAdSettings house;
    house.assetsDir = options.assetsDir;
    house.fillRate = options.fillRate;
    house.latencySeconds = options.latencySeconds;
    house.seed = options.seed;
    house.screenWidth = options.screenWidth;
    house.screenHeight = options.screenHeight;
    return std::make_unique<HouseAdSource>(std::move(house));
}

}  // namespace qm::sdk
