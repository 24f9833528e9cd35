#include "game/CameraDragBound.h"

#include "engine/core/GameObject.h"
#include "engine/input/Gestures.h"
#include "engine/render/Camera.h"

namespace qm {

void CameraDragBound::LateUpdate() {
    auto* camera = Camera ? Camera : engine::Camera::main();
    auto* gestures = engine::Gestures::Current();
    if (!camera || !gestures) return;
    auto fingers = gestures->GetFingers(IgnoreGuiFingers);
    if (fingers.empty()) return;
    const engine::Vec2 delta = gestures->GetScreenDelta(fingers);
    if (delta.x == 0 && delta.y == 0) return;
    const float units = camera->unitsPerPixel() * Sensitivity;
    engine::Vec3 proposed = camera->transform().position();
    proposed.x -= delta.x * units;
    proposed.y -= delta.y * units;
    engine::Vec3 allowed = proposed;
    if (onCheckValidPos && !onCheckValidPos(proposed, allowed)) return;
    camera->transform().SetPosition(allowed);
}

}  // namespace qm
