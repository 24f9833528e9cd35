#include "engine/storage/Paths.h"

#include "engine/EngineConfig.h"

namespace engine {
Paths::Paths(const EngineConfig& config) : data_(config.dataDir), package_(config.assetsDir) {}
}  // namespace engine
