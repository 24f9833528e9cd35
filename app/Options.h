#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace qm::app {

// What the command line asked for, validated.
struct Options {
    bool headless = false;
    std::string scene = "Main";
    std::string script;
    std::optional<int64_t> frames;  // cap on the frames run
    std::string screenshot;         // written from the last frame at exit
    std::string dataDir;
    std::string assetsDir;
    std::string contentDir;  // where the level editor saves; "" = the default (see ContentFolder)
    int deviceWidth = 1080;
    int deviceHeight = 1920;
    std::optional<float> dpi;
    std::optional<engine::Rect> safeArea;  // pixels, origin bottom-left
    std::string language;
    std::optional<uint64_t> seed;
    bool help = false;
    bool version = false;
    std::vector<std::pair<std::string, std::string>> push;  // --push key=value, in order
    std::string remoteConfig;  // --remote-config URL; empty = the embedded values
    double adsFill = 1;        // --ads-fill RATE (0..1): share of house-ad loads that fill
    double adsLatency = 0.3;   // --ads-latency SECONDS: how long a house-ad load takes
    std::string adsServer;     // --ads-server URL; empty = the house ads
    // --stage S_O: story S, stage order O, opened directly on "GameFind".
    std::optional<std::pair<int, int>> stage;
    bool noTutorials = false;  // every tutorial counted as done
};

}  // namespace qm::app
