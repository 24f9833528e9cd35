/*
 * Each LateUpdate either drags or glides. Fingers move the camera by their screen delta, a single
 * one also leaving a velocity behind, and once no finger is down that velocity carries on and
 * decays. Both paths go through MoveBy, which asks onCheckValidPos before it moves the camera.
 */
#include "game/CameraDragBound.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Gestures.h"
#include "engine/render/Camera.h"

namespace qm {

void CameraDragBound::LateUpdate() {
    auto* camera = Camera ? Camera : engine::Camera::main();
    auto* gestures = engine::Gestures::Current();
    if (!camera || !gestures) return;
    const float dt = world().time().deltaTime();
    auto fingers = gestures->GetFingers(IgnoreGuiFingers);
    if (fingers.empty()) {
        if (!gliding() || dt <= 0) return;
        const engine::Vec2 step{velocity_.x * dt, velocity_.y * dt};
        // Exponential decay slows the glide alike at any frame rate: with damping 6, a frame of
        // 1/60 s keeps exp(-0.1), about 90% of the speed.
        const float decay = std::exp(-InertiaDamping * dt);
        velocity_ = {velocity_.x * decay, velocity_.y * decay};
        // Twice the orthographic size is the view's height, so at size 5 the default 0.02 becomes
        // 0.2 world units per second.
        const float stop = InertiaStopSpeed * camera->orthographicSize() * 2;
        if (!MoveBy(*camera, step) || std::hypot(velocity_.x, velocity_.y) < stop) velocity_ = {0, 0};
        return;
    }
    // A finger on the picture holds it: no glide under it.
    velocity_ = {0, 0};
    const engine::Vec2 delta = gestures->GetScreenDelta(fingers);
    // The velocity is already zero here, so holding the finger still before release leaves no
    // glide.
    if (delta.x == 0 && delta.y == 0) return;
    const float units = camera->unitsPerPixel() * Sensitivity;
    // Negated because the camera must move against the finger for the picture to follow it.
    const engine::Vec2 move{-delta.x * units, -delta.y * units};
    MoveBy(*camera, move);
    // Only a single finger's drag leaves a glide behind (a pinch's drift does not).
    if (fingers.size() == 1 && dt > 0) velocity_ = {move.x / dt, move.y / dt};
}

bool CameraDragBound::MoveBy(engine::Camera& camera, engine::Vec2 worldDelta) {
    engine::Vec3 proposed = camera.transform().position();
    const engine::Vec3 from = proposed;
    proposed.x += worldDelta.x;
    proposed.y += worldDelta.y;
    // Starts as the proposal, so a callback that returns true without writing to it accepts the
    // move unchanged.
    engine::Vec3 allowed = proposed;
    if (onCheckValidPos && !onCheckValidPos(proposed, allowed)) return false;
    camera.transform().SetPosition(allowed);
    // Held by the edge: nothing left to glide.
    return allowed.x != from.x || allowed.y != from.y;
}

}  // namespace qm
