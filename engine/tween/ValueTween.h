#pragma once
#include <functional>
#include <utility>

#include "engine/tween/TweenCore.h"

namespace engine {

// Unclamped interpolation, so overshooting eases (back, elastic) overshoot the value too.
template <typename T>
struct Lerper {
    T operator()(const T& a, const T& b, float t) const { return T::Lerp(a, b, t); }
};
template <>
struct Lerper<float> {
    float operator()(float a, float b, float t) const { return a + (b - a) * t; }
};

// Tweens one value of type T (float, Vec2, Vec3, Color...) from whatever the getter reads when
// the tween starts to a fixed end value.
template <typename T, typename Lerp = Lerper<T>>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration,
               Lerp lerp = Lerp{})
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end), lerp_(lerp) {
        SetDuration(duration);
    }

protected:
    void Capture() override {
        if (getter_) start_ = getter_();
    }
    void Apply(float /*t*/, float eased) override {
        if (setter_) setter_(lerp_(start_, end_, eased));
    }

private:
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T start_{};
    T end_;
    Lerp lerp_;
};

}  // namespace engine
