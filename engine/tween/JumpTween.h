#pragma once
#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine {
class Transform;

// Moves a transform's world position to a point in `jumps` equal hops of `power` height
// added on top of the eased straight line; the hops themselves run at an even pace.
class JumpTween final : public TweenCore {
public:
    JumpTween(Transform& transform, Vec3 to, float power, int jumps, float duration);

protected:
    void Capture() override;
    void Apply(float t, float eased) override;

private:
    Transform& transform_;
    Vec3 start_;
    Vec3 end_;
    float power_;
    int jumps_;
};

}  // namespace engine
