#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qm::soak {

// One stop of a soak pass: a scene opened by name, the script played into it (none: the scene
// just runs) and how long it runs at most, in wall-clock seconds (a script that ends first ends
// the stop).
struct SoakStop {
    std::string scene;
    std::string script;
    double seconds = 0;
};

// What a soak run does: the stops in turn, the whole list passes times.
struct SoakPlan {
    std::vector<SoakStop> stops;
    int passes = 3;
    int deviceWidth = 1080;
    int deviceHeight = 1920;
    std::string assetsDir;
    std::string dataDir;
    std::string out = "soak";  // prefix of the figures written: <out>-frames.csv, <out>-memory.csv
};

struct SoakPlanResult {
    std::optional<SoakPlan> plan;
    std::string error;
};

// soak [--passes N] [--device WxH] [--seconds S] [--assets-dir D] [--data-dir D] [--out PREFIX]
//      SCENE[:SCRIPT][@SECONDS]...
// --seconds is the default length of a stop. Refuses what it cannot read, saying why.
SoakPlanResult ParseSoakPlan(const std::vector<std::string>& args);
std::string SoakUsage();

// Developer scenes ("D" and a capital: DStage, DStories...) bring up what they need themselves
// and are loaded as they stand; every other stop is a game screen, opened through the screen
// manager as the game opens it.
bool IsDeveloperScene(const std::string& scene);

}  // namespace qm::soak
