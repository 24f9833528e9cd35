/*
 * Converts a finger's current or previous screen point to a world point at a given distance, using
 * the main camera when none is given.
 */
#include "engine/input/Finger.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

Vec3 ToWorld(Vec2 screen, float distance, const Camera* camera) {
    if (!camera) camera = Camera::main();
    if (!camera) {
        Log::Error("Finger: no camera to convert a screen point to the world");
        return Vec3(screen, distance);
    }
    return camera->ScreenToWorldPoint(Vec3(screen, distance));
}

}  // namespace

Vec3 Finger::GetWorldPosition(float distance, const Camera* camera) const {
    return ToWorld(screenPosition, distance, camera);
}

// The old screen point goes through the camera as it stands now, so camera movement since then is
// not part of the difference between the two points.
Vec3 Finger::GetLastWorldPosition(float distance, const Camera* camera) const {
    return ToWorld(lastScreenPosition, distance, camera);
}

}  // namespace engine
