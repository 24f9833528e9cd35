#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace qm {

// Pans the camera with one finger (or the mouse): the picture point under the finger
// follows it. Every move is first offered to onCheckValidPos, which may refuse it (false) or
// change where the camera goes.
class CameraDragBound : public engine::Component {
public:
    engine::Camera* Camera = nullptr;  // null: the main camera
    bool IgnoreGuiFingers = true;
    float Sensitivity = 1;

    std::function<bool(engine::Vec3 proposed, engine::Vec3& allowed)> onCheckValidPos;

    void LateUpdate() override;
};

}  // namespace qm
