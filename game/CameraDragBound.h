#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace qm {

// Pans the camera with one finger (or the mouse): the picture point under the finger
// follows it, and on release the picture glides on and slows down. Every move is first offered
// to onCheckValidPos, which may refuse it (false) or change where the camera goes; a glide
// stops where the picture's edge holds it.
class CameraDragBound : public engine::Component {
public:
    engine::Camera* Camera = nullptr;  // null: the main camera
    bool IgnoreGuiFingers = true;
    float Sensitivity = 1;
    // How fast a glide slows down (per second, exponential) and the speed (screen heights per
    // second) below which it stops.
    float InertiaDamping = 6;
    float InertiaStopSpeed = 0.02f;

    bool gliding() const { return velocity_.x != 0 || velocity_.y != 0; }

    std::function<bool(engine::Vec3 proposed, engine::Vec3& allowed)> onCheckValidPos;

    void LateUpdate() override;

private:
    bool MoveBy(engine::Camera& camera, engine::Vec2 worldDelta);

    engine::Vec2 velocity_{0, 0};  // world units per second
};

}  // namespace qm
