/*
 * Builds a fixed closed path of offsets from a seed and moves a transform along it at even speed,
 * once per loop. The constructor lays out the points, Capture records the rest position, and Apply
 * adds the interpolated offset to it, so Capture has to run before the first Apply.
 */
#include "endless/PickerShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/LaunchTween.h"

namespace qm {

PickerShake::PickerShake(engine::Transform& transform, float duration, float strength, int vibrato,
                         float randomness, uint64_t seed)
    : transform_(transform) {
    SetDuration(duration);
    ease = engine::EaseType::linear;
    loops = -1;
    engine::Random random(seed);
    // At least one point is kept, so a vibrato of 0 or less still shakes.
    const int count = std::max(vibrato, 1);
    points_.reserve(static_cast<size_t>(count) + 1);
    points_.push_back({0, 0});
    float angle = random.Range(0, 360);
    for (int i = 0; i < count; ++i) {
        const float a = angle * engine::mathf::kDeg2Rad;
        points_.push_back({std::cos(a) * strength, std::sin(a) * strength});
        angle += 180 + random.Range(-randomness, randomness);
    }
}

engine::TweenHandle PickerShake::Start(engine::Transform& transform, float duration, float strength,
                                       int vibrato, float randomness, uint64_t seed) {
    auto tween = std::make_shared<PickerShake>(transform, duration, strength, vibrato, randomness, seed);
    return engine::LaunchTween(tween, &transform.gameObject(), nullptr);
}

void PickerShake::Capture() { start_ = transform_.localPosition(); }

void PickerShake::Apply(float t, float /*eased*/) {
    const size_t n = points_.size();
    const float along = std::clamp(t, 0.f, 1.f) * static_cast<float>(n);
    // With vibrato 10 there are 11 points and 11 segments: t = 0.5 gives 5.5, halfway from point 5
    // to point 6. At t = 1 the index is held at 10 and f becomes 1, which lands on point 0, the
    // rest position.
    const auto i = std::min(static_cast<size_t>(along), n - 1);
    const float f = along - static_cast<float>(i);
    const engine::Vec2 from = points_[i];
    const engine::Vec2 to = points_[(i + 1) % n];
    transform_.SetLocalPosition(start_ + engine::Vec3(from.x + (to.x - from.x) * f,
                                                      from.y + (to.y - from.y) * f, 0));
}

}  // namespace qm
