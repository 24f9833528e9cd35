/*
 * Keeps keys in time order and samples a value between them. AddKey keeps the times finite, sorted
 * and distinct, and Evaluate and SlopeAt lean on that: the binary search needs the order, and
 * dividing by a time gap needs distinct times.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const auto& k : keys) AddKey(k);
}

void AnimationCurve::AddKey(Keyframe key) {
    // A NaN time would break the sorting, so non-finite keys are dropped without a log.
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) return;
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time)
        *it = key;
    else
        keys_.insert(it, key);
}

float AnimationCurve::SlopeAt(size_t i) const {
    if (i == 0 || i + 1 >= keys_.size()) return 0;
    const Keyframe& a = keys_[i - 1];
    const Keyframe& b = keys_[i + 1];
    // Keys (0, 0), (1, 5) and (4, 8) give the middle one a slope of 8 / 4 = 2.
    return (b.value - a.value) / (b.time - a.time);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // With time strictly inside the keyed range, next is neither the first key nor the end, so i
    // and i + 1 are both valid.
    const size_t i = static_cast<size_t>(next - keys_.begin()) - 1;
    const Keyframe& a = keys_[i];
    const Keyframe& b = keys_[i + 1];
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    // The key on the left picks the shape of the segment.
    if (a.interpolation == KeyInterpolation::Linear) return a.value + (b.value - a.value) * s;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights; at s = 0.5 they are 0.5, 0.125, 0.5 and -0.125. Slopes are per unit of time
    // while s runs from 0 to 1, hence the factor span below.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * SlopeAt(i) + h01 * b.value + h11 * span * SlopeAt(i + 1);
}

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    return {{startTime, startValue, KeyInterpolation::Linear}, {endTime, endValue, KeyInterpolation::Linear}};
}

AnimationCurve AnimationCurve::Smooth(float startTime, float startValue, float endTime, float endValue) {
    return {{startTime, startValue, KeyInterpolation::Smooth}, {endTime, endValue, KeyInterpolation::Smooth}};
}

}  // namespace engine
