/*
 * Supplies the screen size and the maps that take canvas points to screen pixels and on to y-down
 * pixels.
 */
#include "engine/ui/CanvasRendererScreen.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

Vec2 CanvasRendererScreen::Size() {
    if (const Device* device = Device::Current())
        return {static_cast<float>(device->width()), static_cast<float>(device->height())};
    return {1080, 1920};
}

UiAffine CanvasRendererScreen::CanvasToScreen(const Canvas* root) {
    if (!root) return {};
    if (root->renderMode() != RenderMode::WorldSpace) {
        const float s = root->scaleFactor();
        return UiAffine::Scale({s, s});
    }
    const Camera* camera = root->targetCamera();
    if (!camera) camera = Camera::main();
    if (!camera) return {};
    // Orthographic projection keeps the map affine: three points pin it down.
    const Transform& t = root->gameObject().transform();
    auto toScreen = [&](Vec2 p) { return camera->WorldToScreenPoint(t.TransformPoint(Vec3(p))).xy(); };
    // The mapped origin is the translation, and the unit steps minus it are the columns: if (0, 0)
    // lands at (100, 50) and (1, 0) at (102, 50), then a is 2 and b is 0.
    const Vec2 o = toScreen({0, 0}), ex = toScreen({1, 0}), ey = toScreen({0, 1});
    return {ex.x - o.x, ex.y - o.y, ey.x - o.x, ey.y - o.y, o.x, o.y};
}

// y becomes height - y, so at height 1920 a y of 0 maps to 1920.
UiAffine CanvasRendererScreen::ScreenToPixels() { return {1, 0, 0, -1, 0, Size().y}; }

}  // namespace engine
