/*
 * Computes easing curves and looks them up by EaseType. Each curve maps t from 0 to 1 onto the way
 * from start to end; GetEasingFunction picks one from a table by the number of the enum value, and
 * Evaluate calls the picked function at once. The functions keep no state, so a pointer to one can
 * be stored and shared. Back and elastic curves leave the range between start and end on the way,
 * so callers must accept such values.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine::ease {

namespace {

constexpr float kPi = mathf::kPi;
constexpr float kBackOvershoot = 1.70158f;
// About 2.595. Each half of InOutBack covers half the change, and this larger value makes it swing
// out by about 10% of the full change, as much as InBack does with 1.70158.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.45f;

float InQuad(float start, float end, float t) { return start + (end - start) * t * t; }
// Fast first, then slowing: at t = 0.5 the factor is -0.5 * (0.5 - 2) = 0.75, so three quarters of
// the change is done.
float OutQuad(float start, float end, float t) { return start - (end - start) * t * (t - 2); }
float InOutQuad(float start, float end, float t) {
    const float d = end - start;
    // Doubling t splits the curve at its middle: v below 1 runs the slow start over half the
    // change, the rest runs the slow end. From 0 to 1, t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875.
    float v = t * 2;
    if (v < 1) return d / 2 * v * v + start;
    v -= 1;
    return -d / 2 * (v * (v - 2) - 1) + start;
}

float InCubic(float start, float end, float t) { return start + (end - start) * t * t * t; }
float OutCubic(float start, float end, float t) {
    const float v = t - 1;
    return start + (end - start) * (v * v * v + 1);
}
float InOutCubic(float start, float end, float t) {
    const float d = end - start;
    float v = t * 2;
    if (v < 1) return d / 2 * v * v * v + start;
    // v now runs from -1 to 0, so the cube climbs from -1 to 0 and the result from the halfway
    // point to end.
    v -= 2;
    return d / 2 * (v * v * v + 2) + start;
}

float InQuart(float start, float end, float t) { return start + (end - start) * t * t * t * t; }
float OutQuart(float start, float end, float t) {
    const float v = t - 1;
    // An even power is positive for negative v and falls from 1 to 0, so the sign is flipped here,
    // unlike in OutCubic and OutQuint.
    return start - (end - start) * (v * v * v * v - 1);
}
float InOutQuart(float start, float end, float t) {
    const float d = end - start;
    float v = t * 2;
    if (v < 1) return d / 2 * v * v * v * v + start;
    v -= 2;
    return -d / 2 * (v * v * v * v - 2) + start;
}

float InQuint(float start, float end, float t) { return start + (end - start) * t * t * t * t * t; }
float OutQuint(float start, float end, float t) {
    const float v = t - 1;
    return start + (end - start) * (v * v * v * v * v + 1);
}
float InOutQuint(float start, float end, float t) {
    const float d = end - start;
    float v = t * 2;
    if (v < 1) return d / 2 * v * v * v * v * v + start;
    v -= 2;
    return d / 2 * (v * v * v * v * v + 2) + start;
}

float InSine(float start, float end, float t) {
    const float d = end - start;
    // The cosine falls from 1 to 0 over a quarter turn, so d is added back to make the result rise
    // from start to end.
    return -d * std::cos(t * (kPi / 2)) + d + start;
}
float OutSine(float start, float end, float t) { return (end - start) * std::sin(t * (kPi / 2)) + start; }
float InOutSine(float start, float end, float t) {
    return -(end - start) / 2 * (std::cos(kPi * t) - 1) + start;
}

float InExpo(float start, float end, float t) {
    // The distance covered doubles with each 0.1 of t: half the change at 0.9, all of it at 1.
    return (end - start) * std::pow(2.f, 10 * (t - 1)) + start;
}
float OutExpo(float start, float end, float t) {
    return (end - start) * (-std::pow(2.f, -10 * t) + 1) + start;
}
float InOutExpo(float start, float end, float t) {
    const float d = end - start;
    const float v = t * 2;
    if (v < 1) return d / 2 * std::pow(2.f, 10 * (v - 1)) + start;
    return d / 2 * (2 - std::pow(2.f, -10 * (v - 1))) + start;
}

// Outside 0..1 the square root has no real value; clamp so overshooting callers get the end value.
float CircRoot(float v) { return std::sqrt(std::max(0.f, 1 - v * v)); }
float InCirc(float start, float end, float t) { return -(end - start) * (CircRoot(t) - 1) + start; }
float OutCirc(float start, float end, float t) { return (end - start) * CircRoot(t - 1) + start; }
float InOutCirc(float start, float end, float t) {
    const float d = end - start;
    float v = t * 2;
    if (v < 1) return -d / 2 * (CircRoot(v) - 1) + start;
    v -= 2;
    return d / 2 * (CircRoot(v) + 1) + start;
}

float Linear(float start, float end, float t) { return start + (end - start) * t; }

float Spring(float start, float end, float t) {
    // Clamping comes first because past t = 1 the base 1 - v would be negative, and pow with the
    // exponent 2.2 would give NaN. At v = 1 the sine term is multiplied by 0, so f is 1 and the
    // curve lands on end.
    const float v = mathf::Clamp01(t);
    const float f = (std::sin(v * kPi * (0.2f + 2.5f * v * v * v)) * std::pow(1 - v, 2.2f) + v) *
                    (1 + 1.2f * (1 - v));
    return start + (end - start) * f;
}

float OutBounce(float start, float end, float t) {
    const float d = end - start;
    // Four arcs of one parabola. 7.5625 is 2.75 squared, so the first arc reaches end at t = 1 /
    // 2.75. Each later arc is centred on its own low point, where it drops to 0.75, 0.9375 and
    // 0.984375 of the change, and meets end again at its edges.
    float v = t;
    if (v < 1 / 2.75f) return d * (7.5625f * v * v) + start;
    if (v < 2 / 2.75f) {
        v -= 1.5f / 2.75f;
        return d * (7.5625f * v * v + .75f) + start;
    }
    if (v < 2.5f / 2.75f) {
        v -= 2.25f / 2.75f;
        return d * (7.5625f * v * v + .9375f) + start;
    }
    v -= 2.625f / 2.75f;
    return d * (7.5625f * v * v + .984375f) + start;
}
float InBounce(float start, float end, float t) {
    const float d = end - start;
    // OutBounce mirrored in time and value: it runs from 0 to d at 1 - t and is taken away from d.
    return d - OutBounce(0, d, 1 - t) + start;
}
float InOutBounce(float start, float end, float t) {
    const float d = end - start;
    // The bounce is computed from 0, so halving it scales the change alone; start is added
    // afterwards.
    if (t < 0.5f) return InBounce(0, d, t * 2) * 0.5f + start;
    return OutBounce(0, d, t * 2 - 1) * 0.5f + d * 0.5f + start;
}

float InBack(float start, float end, float t) {
    const float s = kBackOvershoot;
    // The bracket is negative until t = s / (s + 1), about 0.63, so the value first moves away
    // from end.
    return (end - start) * t * t * ((s + 1) * t - s) + start;
}
float OutBack(float start, float end, float t) {
    const float s = kBackOvershoot;
    const float v = t - 1;
    return (end - start) * (v * v * ((s + 1) * v + s) + 1) + start;
}
float InOutBack(float start, float end, float t) {
    const float s = kBackInOutOvershoot;
    const float d = end - start;
    float v = t * 2;
    if (v < 1) return d / 2 * (v * v * ((s + 1) * v - s)) + start;
    v -= 2;
    return d / 2 * (v * v * ((s + 1) * v + s) + 2) + start;
}

// The amplitude is the full change, so the phase shift is a quarter period.
float InElastic(float start, float end, float t) {
    const float d = end - start;
    // The ends are returned exactly, because at t = 0 the sine term is small but not zero.
    if (t == 0) return start;
    if (t == 1) return end;
    const float p = kElasticPeriod;
    const float s = p / 4;
    const float v = t - 1;
    return -(d * std::pow(2.f, 10 * v) * std::sin((v - s) * (2 * kPi) / p)) + start;
}
float OutElastic(float start, float end, float t) {
    const float d = end - start;
    if (t == 0) return start;
    if (t == 1) return end;
    const float p = kElasticPeriod;
    const float s = p / 4;
    // The swing around end halves in size with each 0.1 of t.
    return d * std::pow(2.f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + d + start;
}
float InOutElastic(float start, float end, float t) {
    const float d = end - start;
    if (t == 0) return start;
    if (t == 1) return end;
    const float p = kElasticInOutPeriod;
    const float s = p / 4;
    // v runs from -1 to 1: a growing swing around start, then a fading one around end. Both
    // formulas give the halfway point at v = 0, so they join without a jump.
    const float v = t * 2 - 1;
    if (v < 0) return -0.5f * (d * std::pow(2.f, 10 * v) * std::sin((v - s) * (2 * kPi) / p)) + start;
    return d * std::pow(2.f, -10 * v) * std::sin((v - s) * (2 * kPi) / p) * 0.5f + d + start;
}

// Indexed by EaseType; the order must match the enum.
constexpr std::array<EasingFunction, kEaseTypeCount> kFunctions = {
    InQuad,    OutQuad,   InOutQuad,   InCubic,  OutCubic,  InOutCubic,  InQuart,   OutQuart,
    InOutQuart, InQuint,  OutQuint,    InOutQuint, InSine,  OutSine,     InOutSine, InExpo,
    OutExpo,   InOutExpo, InCirc,      OutCirc,  InOutCirc, Linear,      Spring,    InBounce,
    OutBounce, InOutBounce, InBack,    OutBack,  InOutBack, InElastic,   OutElastic, InOutElastic,
};

}  // namespace

EasingFunction GetEasingFunction(EaseType type) {
    const int index = static_cast<int>(type);
    // An EaseType can hold a number outside its named values, for example after a cast, and the
    // table lookup below does no check of its own.
    if (index < 0 || index >= kEaseTypeCount) {
        Log::Error("unknown ease type {}; using linear", index);
        return Linear;
    }
    return kFunctions[static_cast<size_t>(index)];
}

// Looks the function up on each call, so an unknown type logs an error each time.
float Evaluate(EaseType type, float start, float end, float t) {
    return GetEasingFunction(type)(start, end, t);
}

}  // namespace engine::ease
