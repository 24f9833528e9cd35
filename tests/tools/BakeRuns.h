#pragma once
#include <filesystem>
#include <sstream>
#include <string>

#include "tools/bake/Baker.h"

namespace bake::testing {

// A quick bake for tests: few stories and stages, small pictures.
struct QuickBake {
    int stories = 1;
    int stagesPerStory = 1;
    double scale = 0.05;
    uint64_t seed = 5;
};

inline BakeConfig QuickConfig(const std::filesystem::path& out, int threads, QuickBake quick = {}) {
    BakeConfig c;
    c.out = out;
    c.stories = quick.stories;
    c.stagesPerStory = quick.stagesPerStory;
    c.scale = quick.scale;
    c.threads = threads;
    c.seed = quick.seed;
    return c;
}

// Runs every step and gives the progress lines it printed.
inline std::string Bake(const BakeConfig& config) {
    std::ostringstream log;
    Baker(config, log).Run();
    return log.str();
}

}  // namespace bake::testing
