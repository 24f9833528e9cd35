#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
struct Finger;
}  // namespace engine

namespace qm {

// Press and drag of a scene object by the pointer: the press must land on the object's own
// collider; once the pointer has moved far enough the object follows it, and on release it
// stays or goes back where it was set up.
class DraggableScript : public engine::Component {
public:
    enum class State { idle = 0, pressed = 1, dragging = 2 };
    static constexpr float kDragThresholdPixels = 10;

    engine::Camera* camera = nullptr;  // null: the main camera
    bool canDrag = true;
    bool goBackOnRelease = false;
    bool scaleWhenPickedUp = false;
    float pickUpScale = 1;
    float smallScale = 0.5f;
    engine::Vec3 offset;

    std::function<bool()> onMouseDownIsPossible;
    // While it answers false the object does not follow the pointer yet.
    std::function<bool()> checkDragBeforePickUp;
    std::function<bool()> onReleaseIsValid;
    engine::Event<bool> onDragReachThreshold;
    engine::Event<engine::Vec3> onDrag;
    engine::Event<> onReturnToOriginalPos;

    // Remembers where the object rests now.
    void SetupOrigin();
    void Awake() override;
    void OnDestroy() override;

    State state() const { return state_; }
    engine::Vec3 origPosition() const { return origPosition_; }

private:
    void OnDown(const engine::Finger& finger);
    void OnUpdate(const engine::Finger& finger);
    void OnUp(const engine::Finger& finger);
    void ReturnToOrigin();
    engine::Camera* TargetCamera() const;

    State state_ = State::idle;
    int finger_ = -1;
    engine::Vec2 pressScreen_;
    engine::Vec3 origPosition_;
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace qm
