#pragma once

namespace engine {
class World;
class Renderer;
class Device;
// Builds the frame's draw list (cameras and their renderers, then canvases) and submits it.
class RenderPipeline {
public:
    RenderPipeline(World& world, Renderer& renderer, Device& device)
        : world_(world), renderer_(renderer), device_(device) {}
    void Render() {}

private:
    [[maybe_unused]] World& world_;
    [[maybe_unused]] Renderer& renderer_;
    [[maybe_unused]] Device& device_;
};
}  // namespace engine
