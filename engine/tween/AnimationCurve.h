#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

// How a curve runs from a key to the next one.
enum class KeyInterpolation { Linear, Smooth };

struct Keyframe {
    float time = 0;
    float value = 0;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
};

// Keyed float curve. Smooth segments are cubic Hermite: flat at the first and last key,
// Catmull-Rom slopes at the keys between. Before the first key and after the last the
// curve holds the end values.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // Keeps the keys sorted by time; a key at an existing time replaces it.
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    float length() const { return keys_.empty() ? 0.f : keys_.back().time; }
    float Evaluate(float time) const;

    static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);
    static AnimationCurve Smooth(float startTime, float startValue, float endTime, float endValue);

private:
    float SlopeAt(size_t i) const;

    std::vector<Keyframe> keys_;
};

}  // namespace engine
