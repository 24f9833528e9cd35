#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
struct EngineConfig;
// The screen and the device: size in pixels, density, safe area, system language, model.
class Device {
public:
    explicit Device(const EngineConfig& config);
    int width() const { return width_; }
    int height() const { return height_; }
    float dpi() const { return dpi_; }

private:
    int width_;
    int height_;
    float dpi_;
};
}  // namespace engine
