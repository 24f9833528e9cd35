#include "engine/platform/Device.h"

#include "engine/EngineConfig.h"

namespace engine {
Device::Device(const EngineConfig& config)
    : width_(config.screenWidth), height_(config.screenHeight), dpi_(config.dpi) {}
}  // namespace engine
