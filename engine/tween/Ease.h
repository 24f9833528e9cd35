#pragma once

namespace engine {

// Penner's easing curves in (start, end, t) form; t runs from 0 to 1.
enum class EaseType {
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    linear,
    spring,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
};

inline constexpr int kEaseTypeCount = 32;

namespace ease {

using engine::EaseType;
using EasingFunction = float (*)(float start, float end, float t);

// Unknown values fall back to linear (with a logged error).
EasingFunction GetEasingFunction(EaseType type);
float Evaluate(EaseType type, float start, float end, float t);

}  // namespace ease

using ease::EasingFunction;
using ease::Evaluate;
using ease::GetEasingFunction;

}  // namespace engine
