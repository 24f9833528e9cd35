#pragma once
#include <cstdint>

#include "engine/EngineConfig.h"
#include "tests/support/TempDir.h"

namespace engine::testing {

// A headless engine that does not draw, keeping its data in dir: for tests that make engines
// of their own.
inline EngineConfig LogicOnlyConfig(const TempDir& dir, uint64_t seed = 0) {
    EngineConfig config;
    config.render = false;
    config.dataDir = dir.str();
    config.seed = seed;
    return config;
}

}  // namespace engine::testing
