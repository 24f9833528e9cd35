/*
 * Lets one finger at a time press a scene object, drag it and release it, using the global gesture
 * events. A press moves the state from idle to pressed, enough movement makes it dragging, and
 * release always returns it to idle. Owners steer this through optional callbacks, where an unset
 * one counts as consent, and the rest position recorded by SetupOrigin is where the object
 * returns.
 */
#include "game/DraggableScript.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Finger.h"
#include "engine/input/Gestures.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"

namespace qm {

engine::Camera* DraggableScript::TargetCamera() const { return camera ? camera : engine::Camera::main(); }

// Call this again after moving the object to a new resting place, or a return would take it back
// to the old one.
void DraggableScript::SetupOrigin() { origPosition_ = transform().position(); }

void DraggableScript::Awake() {
    SetupOrigin();
    if (auto* gestures = engine::Gestures::Current()) {
        connections_.emplace_back(gestures->onFingerDown.Connect([this](engine::Finger& f) { OnDown(f); }));
        connections_.emplace_back(gestures->onFingerUpdate.Connect([this](engine::Finger& f) { OnUpdate(f); }));
        connections_.emplace_back(gestures->onFingerUp.Connect([this](engine::Finger& f) { OnUp(f); }));
    }
}

// The handlers capture this object, so they are disconnected before it goes away.
void DraggableScript::OnDestroy() { connections_.clear(); }

void DraggableScript::OnDown(const engine::Finger& finger) {
    if (state_ != State::idle || !canDrag || !isActiveAndEnabled()) return;
    auto* collider = GetComponent<engine::Collider2D>();
    auto* cam = TargetCamera();
    if (!collider || !cam) return;
    // The distance reaches the plane z = 0: a camera at z -10 gives 10.
    const engine::Vec3 world = finger.GetWorldPosition(-cam->transform().position().z, cam);
    if (!collider->OverlapPoint({world.x, world.y})) return;
    // The owner is asked last, so the callback runs only for presses that really land on the
    // object.
    if (onMouseDownIsPossible && !onMouseDownIsPossible()) return;
    state_ = State::pressed;
    finger_ = finger.index;
    pressScreen_ = finger.screenPosition;
}

void DraggableScript::OnUpdate(const engine::Finger& finger) {
    if (state_ == State::idle || finger.index != finger_ || !finger.set) return;
    if (state_ == State::pressed) {
        const engine::Vec2 moved = finger.screenPosition - pressScreen_;
        // This is the straight distance from the press point, not the path travelled: a move of 6
        // by 8 pixels measures exactly 10 and starts the drag.
        if (std::hypot(moved.x, moved.y) < kDragThresholdPixels) return;
        state_ = State::dragging;
        onDragReachThreshold(true);
    }
    // A false answer leaves the state at dragging, so the object can start following on a later
    // update without passing the threshold again.
    if (checkDragBeforePickUp && !checkDragBeforePickUp()) return;
    auto* cam = TargetCamera();
    if (!cam) return;
    const float depth = origPosition_.z - cam->transform().position().z;
    engine::Vec3 world = finger.GetWorldPosition(depth, cam);
    // Depth comes from the rest position rather than the current one, so offset.z is not added
    // again on each update.
    world = {world.x + offset.x, world.y + offset.y, origPosition_.z + offset.z};
    transform().SetPosition(world);
    if (scaleWhenPickedUp) transform().SetLocalScale({pickUpScale, pickUpScale, 1});
    onDrag(world);
}

void DraggableScript::OnUp(const engine::Finger& finger) {
    if (state_ == State::idle || finger.index != finger_) return;
    const bool wasDragging = state_ == State::dragging;
    // The state is cleared before the callbacks run, so they already see the object as idle.
    state_ = State::idle;
    finger_ = -1;
    if (wasDragging && (!onReleaseIsValid || onReleaseIsValid())) {
        if (goBackOnRelease) ReturnToOrigin();
        return;
    }
    // Here false means the press ended short of the threshold. A drag whose release is refused
    // also returns the object but does not raise this.
    if (!wasDragging) onDragReachThreshold(false);
    ReturnToOrigin();
}

void DraggableScript::ReturnToOrigin() {
    transform().SetPosition(origPosition_);
    if (scaleWhenPickedUp) transform().SetLocalScale({smallScale, smallScale, 1});
    onReturnToOriginalPos();
}

}  // namespace qm
