#include "engine/tween/JumpTween.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

JumpTween::JumpTween(Transform& transform, Vec3 to, float power, int jumps, float duration)
    : transform_(transform), end_(to), power_(power), jumps_(jumps < 1 ? 1 : jumps) {
    SetDuration(duration);
}

void JumpTween::Capture() { start_ = transform_.position(); }

void JumpTween::Apply(float t, float eased) {
    Vec3 p = Vec3::Lerp(start_, end_, eased);
    const float hops = t * static_cast<float>(jumps_);
    const float phase = hops - std::floor(hops);
    // A parabola per hop, peaking at `power`; the end of each hop lands on the line.
    if (t < 1) p.y += power_ * 4 * phase * (1 - phase);
    transform_.SetPosition(p);
}

}  // namespace engine
