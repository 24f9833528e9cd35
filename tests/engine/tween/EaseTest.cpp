/*
 * Checks the easing functions as pure maths, with no engine or frames. Evaluate() takes a type, a
 * start, an end and a time from 0 to 1, and the tests compare it with known end values, with
 * symmetry between related curves and with formulas written out again here. Symmetry catches a
 * wrong half of a curve without listing its values.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

// A start other than 0 and a range other than 1 expose a curve that forgets to add the start or to
// scale by the range.
constexpr float kStart = 2.f;
constexpr float kEnd = 6.f;
constexpr float kDelta = kEnd - kStart;

struct EndCase {
    EaseType type;
    float atZero;
    float atOne;
};

// Most curves are exact at both ends; the expo curves reach only within 1/1024 of them.
std::vector<EndCase> EndCases() {
    std::vector<EndCase> cases;
    // Indexes double as enum values, so this needs the types to run from 0 to kEaseTypeCount - 1
    // without gaps. Exact ends are assumed first and the exceptions overwritten after.
    for (int i = 0; i < kEaseTypeCount; ++i) cases.push_back({static_cast<EaseType>(i), kStart, kEnd});
    // 2 to the power -10 is 1/1024, so with a range of 4 the curve starts about 0.0039 above 2.
    cases[static_cast<int>(EaseType::easeInExpo)].atZero = kStart + kDelta / 1024;
    cases[static_cast<int>(EaseType::easeOutExpo)].atOne = kEnd - kDelta / 1024;
    // Each half covers half the range, which halves the gap to 1/2048.
    cases[static_cast<int>(EaseType::easeInOutExpo)].atZero = kStart + kDelta / 2048;
    cases[static_cast<int>(EaseType::easeInOutExpo)].atOne = kStart + kDelta * (1 - 1.f / 2048);
    return cases;
}

TEST(EaseTest, EveryCurveStartsAndEndsWhereExpected) {
    for (const auto& c : EndCases()) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_NEAR(Evaluate(c.type, kStart, kEnd, 0.f), c.atZero, 1e-5f);
        EXPECT_NEAR(Evaluate(c.type, kStart, kEnd, 1.f), c.atOne, 1e-5f);
        // Exact equality: the function looked up by type and Evaluate() have to agree to the last
        // bit at a point inside the curve.
        EXPECT_EQ(GetEasingFunction(c.type)(kStart, kEnd, 0.37f), Evaluate(c.type, kStart, kEnd, 0.37f));
    }
}

TEST(EaseTest, InOutCurvesArePointSymmetricAboutTheMiddle) {
    const EaseType inOut[] = {EaseType::easeInOutQuad,  EaseType::easeInOutCubic,  EaseType::easeInOutQuart,
                              EaseType::easeInOutQuint, EaseType::easeInOutSine,   EaseType::easeInOutExpo,
                              EaseType::easeInOutCirc,  EaseType::easeInOutBounce, EaseType::easeInOutBack,
                              EaseType::easeInOutElastic};
    for (EaseType type : inOut) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_NEAR(Evaluate(type, kStart, kEnd, 0.5f), (kStart + kEnd) / 2, 1e-5f);
        for (float t : {0.05f, 0.2f, 0.33f, 0.45f}) {
            // What the curve has gained at t has to equal what is still missing at 1 - t.
            const float low = Evaluate(type, kStart, kEnd, t) - kStart;
            const float high = kEnd - Evaluate(type, kStart, kEnd, 1 - t);
            EXPECT_NEAR(low, high, 1e-4f) << "t=" << t;
        }
    }
}

TEST(EaseTest, InAndOutCurvesMirrorEachOther) {
    const EaseType pairs[][2] = {{EaseType::easeInQuad, EaseType::easeOutQuad},
                                 {EaseType::easeInCubic, EaseType::easeOutCubic},
                                 {EaseType::easeInSine, EaseType::easeOutSine},
                                 {EaseType::easeInBounce, EaseType::easeOutBounce},
                                 {EaseType::easeInBack, EaseType::easeOutBack},
                                 {EaseType::easeInElastic, EaseType::easeOutElastic}};
    for (const auto& p : pairs) {
        for (float t : {0.1f, 0.3f, 0.7f}) {
            // An out curve is its in curve turned by 180 degrees. For quad at 0.3, in gives 0.09,
            // and out at 0.7 gives 0.91, which is 1 - 0.09.
            EXPECT_NEAR(Evaluate(p[0], 0, 1, t), 1 - Evaluate(p[1], 0, 1, 1 - t), 1e-5f)
                << static_cast<int>(p[0]) << " t=" << t;
        }
    }
}

TEST(EaseTest, InOutExpoFollowsItsTwoHalves) {
    for (float t : {0.f, 0.1f, 0.3f, 0.5f, 0.8f, 1.f}) {
        // Doubling t gives each half its own span of 1. At t = 0.5, v is 1 and the second branch
        // gives 2 x (2 - 1) + 2 = 4, the middle.
        const float v = 2 * t;
        const float expected = v < 1 ? kDelta / 2 * std::pow(2.f, 10 * (v - 1)) + kStart
                                     : kDelta / 2 * (2 - std::pow(2.f, -10 * (v - 1))) + kStart;
        EXPECT_NEAR(Evaluate(EaseType::easeInOutExpo, kStart, kEnd, t), expected, 1e-5f) << t;
    }
}

TEST(EaseTest, SpringOvershootsThenSettlesAndClampsTime) {
    auto springF = [](float t) {
        return (std::sin(t * 3.14159265f * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) *
               (1 + 1.2f * (1 - t));
    };
    for (float t : {0.25f, 0.5f, 0.75f})
        EXPECT_NEAR(Evaluate(EaseType::spring, kStart, kEnd, t), kStart + kDelta * springF(t), 1e-4f) << t;
    // At 0.5 the formula gives about 1.05, past the end before it settles.
    EXPECT_GT(Evaluate(EaseType::spring, 0, 1, 0.5f), 1.f);
    // Without clamping, a time of 2 would raise the negative 1 - t to a fractional power, which is
    // not a number.
    EXPECT_FLOAT_EQ(Evaluate(EaseType::spring, kStart, kEnd, -1.f), kStart);
    EXPECT_FLOAT_EQ(Evaluate(EaseType::spring, kStart, kEnd, 2.f), kEnd);
}

TEST(EaseTest, BackOvershootsAndLinearInterpolates) {
    EXPECT_LT(Evaluate(EaseType::easeInBack, 0, 1, 0.2f), 0.f);
    EXPECT_GT(Evaluate(EaseType::easeOutBack, 0, 1, 0.8f), 1.f);
    EXPECT_FLOAT_EQ(Evaluate(EaseType::linear, kStart, kEnd, 0.25f), kStart + kDelta / 4);
    EXPECT_FLOAT_EQ(Evaluate(EaseType::easeInQuad, kStart, kEnd, 0.5f), kStart + kDelta / 4);
}

TEST(EaseTest, UnknownTypeFallsBackToLinear) {
    // 99 is no listed type; the linear result is 30% of 10.
    EXPECT_FLOAT_EQ(Evaluate(static_cast<EaseType>(99), 0, 10, 0.3f), 3.f);
}

}  // namespace
}  // namespace engine
