#pragma once
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/LiveInstance.h"
#include "engine/core/Math.h"

#include "engine/render/DrawList.h"

namespace engine {

class World;
class Renderer;
class Device;
class Camera;
class GameObject;
class ICanvasDrawable;
class SpriteMask;
class WorldRenderer;
class SpriteRenderer;
class Component;

// Builds the frame's draw list and submits it: cameras by depth, each with its world
// renderers in sorting order and then the canvases that target it; overlay canvases last.
// The newest pipeline is the current one.
class RenderPipeline {
public:
    RenderPipeline(World& world, Renderer& renderer, Device& device);
    ~RenderPipeline();
    RenderPipeline(const RenderPipeline&) = delete;
    RenderPipeline& operator=(const RenderPipeline&) = delete;

    static RenderPipeline* Current();

    void Render();
    void BuildDrawList(DrawList& list);

    void AddCanvas(ICanvasDrawable* canvas);
    void RemoveCanvas(ICanvasDrawable* canvas);

    Device& device() const { return device_; }
    Renderer& renderer() const { return renderer_; }
    // The list drawn last frame.
    const DrawList& lastDrawList() const { return frame_; }

private:
    void Collect(GameObject& object);
    void DrawCamera(DrawList& list, const Camera& camera);
    void DrawMasked(DrawList& list, const Camera& camera, const WorldRenderer& r, bool inside);

    World& world_;
    Renderer& renderer_;
    Device& device_;
    DrawList frame_;
    struct Entry {
        WorldRenderer* renderer;
        const SpriteRenderer* sprite;  // the same renderer when it is a sprite's, else null
        int layer;
        int order;
        uint32_t sequence;  // hierarchy order
    };
    // What the pipeline collects a component as, worked out once per component type: a
    // failed dynamic_cast walks the type's bases comparing names, for every component of every
    // object, every frame.
    enum class Role : uint8_t { None, Renderer, SpriteRenderer, Camera, Mask };
    Role RoleOf(const Component& component);
    struct CameraEntry {
        Camera* camera;
        uint32_t sequence;
    };
    struct CanvasEntry {
        ICanvasDrawable* canvas;
        int order;
        uint32_t sequence;  // registration order
    };

    std::vector<ICanvasDrawable*> canvases_;
    // Scratch lists reused every frame.
    std::vector<CanvasEntry> sortedCanvases_;
    std::vector<Camera*> cameras_;
    std::vector<CameraEntry> sortedCameras_;
    std::vector<Entry> renderers_;
    std::vector<std::pair<const std::type_info*, Role>> roles_;  // few types: a short list
    std::vector<SpriteMask*> masks_;
    std::vector<Rect> region_;
    std::vector<Rect> regionScratch_;
    LiveInstance<RenderPipeline> live_{this};
};

}  // namespace engine
