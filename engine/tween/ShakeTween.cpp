/*
 * Each update puts the transform at a random angle on a circle around the captured start, and the
 * last one restores that start.
 */
#include "engine/tween/ShakeTween.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

ShakeTween::ShakeTween(Transform& transform, float duration, float strength, uint32_t seed)
    : transform_(transform), strength_(strength), random_(seed) {
    SetDuration(duration);
    ease = EaseType::linear;
}

void ShakeTween::Capture() { start_ = transform_.localPosition(); }

void ShakeTween::Apply(float t, float /*eased*/) {
    if (t >= 1) {
        transform_.SetLocalPosition(start_);
        return;
    }
    const float a = random_.Range(0.f, 2 * mathf::kPi);
    // With strength_ 2 and t 0.75 the offset is 0.5 long.
    const float reach = strength_ * (1 - t);
    transform_.SetLocalPosition(start_ + Vec3(std::cos(a) * reach, std::sin(a) * reach, 0));
}

}  // namespace engine
