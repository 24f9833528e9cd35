/*
 * Maps between world units and screen pixels for an orthographic camera and finds the cameras of
 * the current world. The conversions all derive from the half height, the pixel size and the
 * transform's position, read afresh on each call, so nothing needs refreshing after a resize or
 * move. Camera lookup walks the active objects and orders by depth.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneWalk.h"

namespace engine {

void Camera::SetOrthographicSize(float halfHeight) {
    // Refuses NaN as well as zero and negatives. A zero size would make unitsPerPixel() zero, and
    // WorldToScreenPoint divides by it.
    if (!(halfHeight > 0)) {
        Log::Error("Camera \"{}\": orthographic size must be positive, got {}", gameObject().name(), halfHeight);
        return;
    }
    orthographicSize_ = halfHeight;
}

// The pipeline's device decides first, then the active renderer, then a fixed default. The minimum
// of 1 keeps aspect() and unitsPerPixel() from dividing by zero; pixelHeight() must use the same
// order so both come from one source.
int Camera::pixelWidth() const {
    if (auto* p = RenderPipeline::Current()) return std::max(1, p->device().width());
    if (auto* r = Renderer::Active()) return std::max(1, r->width());
    return 1080;
}

int Camera::pixelHeight() const {
    if (auto* p = RenderPipeline::Current()) return std::max(1, p->device().height());
    if (auto* r = Renderer::Active()) return std::max(1, r->height());
    return 1920;
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

float Camera::unitsPerPixel() const { return 2 * orthographicSize_ / static_cast<float>(pixelHeight()); }

Rect Camera::viewBounds() const {
    const Vec3 c = transform().position();
    // Size 5 on 1080x1920 has aspect 0.5625, so the view is 5.625 by 10 units.
    const float halfH = orthographicSize_, halfW = orthographicSize_ * aspect();
    return {c.x - halfW, c.y - halfH, 2 * halfW, 2 * halfH};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec3 c = transform().position();
    const float upp = unitsPerPixel();
    // The screen centre maps to the camera's position, so offsets are taken from half the pixel
    // size before scaling. WorldToScreenPoint is the inverse and must change together with this.
    return {c.x + (screen.x - static_cast<float>(pixelWidth()) * 0.5f) * upp,
            c.y + (screen.y - static_cast<float>(pixelHeight()) * 0.5f) * upp, c.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 c = transform().position();
    const float ppu = 1 / unitsPerPixel();
    return {(world.x - c.x) * ppu + static_cast<float>(pixelWidth()) * 0.5f,
            (world.y - c.y) * ppu + static_cast<float>(pixelHeight()) * 0.5f, world.z - c.z};
}

Vec2 Camera::WorldToPixel(Vec2 world) const {
    const Vec3 s = WorldToScreenPoint(Vec3(world));
    // Flips y, as SDL counts rows from the top.
    return {s.x, static_cast<float>(pixelHeight()) - s.y};
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    World* world = World::CurrentOrNull();
    if (!world) return out;
    VisitActiveObjects(*world, [&out](GameObject& go) {
        for (auto* cam : go.GetComponents<Camera>())
            if (cam->isActiveAndEnabled()) out.push_back(cam);
    });
    // The stable sort keeps cameras of equal depth in the order the walk met them.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return out;
}

Camera* Camera::main() {
    // Called per canvas and per finger: one walk, no list.
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    VisitActiveObjects(*world, [&tagged, &first](GameObject& go) {
        for (auto& c : go.components()) {
            auto* cam = dynamic_cast<Camera*>(c.get());
            if (!cam || !cam->isActiveAndEnabled() || cam->IsDestroyRequested()) continue;
            // The strict comparison keeps the first camera met on equal depth, as the stable sort
            // in AllCameras() does.
            if (!first || cam->depth() < first->depth()) first = cam;
            if (go.tag() == "MainCamera" && (!tagged || cam->depth() < tagged->depth())) tagged = cam;
        }
    });
    // A tagged camera wins whatever its depth: tagged at 0 beats untagged at -1.
    return tagged ? tagged : first;
}

}  // namespace engine
