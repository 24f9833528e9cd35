#pragma once
#include <memory>

namespace engine {
struct EngineConfig;
// Draws draw lists to a window or an offscreen surface.
class Renderer {
public:
    virtual ~Renderer() = default;
};
std::unique_ptr<Renderer> CreateRenderer(const EngineConfig& config);
}  // namespace engine
