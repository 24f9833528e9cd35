#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenCore.h"

namespace engine {
class Transform;

// Jitters a transform's local position by random offsets that shrink to nothing, then puts
// it back where it started.
class ShakeTween final : public TweenCore {
public:
    ShakeTween(Transform& transform, float duration, float strength, uint32_t seed);

protected:
    void Capture() override;
    void Apply(float t, float eased) override;

private:
    Transform& transform_;
    Vec3 start_;
    float strength_;
    Random random_;
};

}  // namespace engine
