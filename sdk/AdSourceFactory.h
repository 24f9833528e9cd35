#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "sdk/AdSource.h"
#include "sdk/HttpAdSource.h"

namespace qm::sdk {

// How the game's ads are sourced, from the command line and the engine's set-up.
struct AdSourceOptions {
    std::string serverUrl;        // --ads-server URL; empty = the house ads
    double fillRate = 1;          // --ads-fill, house ads only
    double latencySeconds = 0.3;  // --ads-latency, house ads only
    uint64_t seed = 0;            // the game's seed
    std::string assetsDir;        // the packed assets, where the house ads are
    int screenWidth = 1080;
    int screenHeight = 1920;
    HttpAdLimits limits;          // the ad server's wall-clock limits
};

// The ad server when a URL is given, else the house ads.
std::unique_ptr<AdSource> MakeAdSource(const AdSourceOptions& options);

}  // namespace qm::sdk
