/*
 * Drives single tweens through the engine's runner and checks values, completion counts and handle
 * state after whole frames. Creating a tween registers it with the runner and returns a handle for
 * chaining options; each frame then moves it on and calls its setter until it completes, is killed
 * or loses its target. A handle outlives its tween and just reports it as inactive. Frame counts
 * usually overshoot the duration, so end checks don't hang on the exact last frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

// Frames run at 1/60 s; a tween of 1 s is sampled at whole frames.
struct TweenTest : testing::HeadlessTest {
    float value = 0;
    // Tweens the fixture's own value, so tests can change or read it between frames. The lambdas
    // hold a pointer to the fixture, not a copy of the number.
    TweenHandle Linear(float to, float duration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, to, duration)
            .SetEase(EaseType::linear);
    }
    TweenRunner& runner() { return engine().tweens(); }
};

TEST_F(TweenTest, MoveEasesToTheTargetThenCompletesOnce) {
    auto* go = GameObject::Create("mover");
    go->transform().SetPosition({1, 1, 0});
    int completed = 0;
    auto h = Tween::Move(go->transform(), {3, 5, 0}, 1.f).SetEase(EaseType::linear).OnComplete([&] { ++completed; });
    RunFrames(30);
    // Half of 1 to 3 is 2 for x, and half of 1 to 5 is 3 for y.
    EXPECT_NEAR(go->transform().position().x, 2.f, 1e-3f);
    EXPECT_NEAR(go->transform().position().y, 3.f, 1e-3f);
    EXPECT_TRUE(h.IsPlaying());
    RunFrames(40);
    EXPECT_EQ(go->transform().position(), Vec3(3, 5, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(runner().activeCount(), 0u);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Linear(10, 1.f).SetDelay(0.5f);
    RunFrames(15);
    value = 4;  // changed during the delay: the tween starts from here
    // Half the delay is left, then 0.5 s of the tween: 4 + 6 x 0.5 = 7. Reading the start at
    // creation would give 5 instead.
    RunFrames(15 + 30);
    EXPECT_NEAR(value, 7.f, 1e-2f);
}

struct LoopCase {
    int loops;
    LoopType type;
    int frames;
    float expected;
};

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    // One pass is 60 frames. Yoyo at 105 frames is 0.75 of the way back, so 2.5. Three yoyo passes
    // end going forward, at 10. An endless yoyo at 570 frames is halfway through its tenth pass, a
    // backward one, so 5.
    const LoopCase cases[] = {
        {2, LoopType::Restart, 30, 5},   {2, LoopType::Restart, 90, 5},  {2, LoopType::Restart, 200, 10},
        {2, LoopType::Yoyo, 90, 5},      {2, LoopType::Yoyo, 105, 2.5f}, {2, LoopType::Yoyo, 200, 0},
        {3, LoopType::Yoyo, 200, 10},    {-1, LoopType::Restart, 630, 5}, {-1, LoopType::Yoyo, 570, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.loops << " loops, " << c.frames << " frames");
        value = 0;
        auto h = Linear(10, 1.f).SetLoops(c.loops, c.type);
        RunFrames(c.frames);
        EXPECT_NEAR(value, c.expected, 1e-2f);
        EXPECT_EQ(h.IsActive(), c.loops < 0 || c.frames < 60 * c.loops);
        // Endless cases would go on writing to value and spoil the next case.
        runner().KillAll();
        RunFrames(1);
    }
}

TEST_F(TweenTest, SpeedAndRealTimeUpdates) {
    float real = 0;
    Linear(10, 1.f).SetSpeed(2);
    // SetUpdate(true) puts this tween on real time, which the time scale doesn't touch.
    Tween::To([&] { return real; }, [&](float v) { real = v; }, 10.f, 1.f).SetEase(EaseType::linear).SetUpdate(true);
    RunFrames(15);
    // 0.25 s at double speed is half of the tween; the other one, at normal speed, is a quarter
    // through.
    EXPECT_NEAR(value, 5.f, 1e-2f);
    EXPECT_NEAR(real, 2.5f, 1e-2f);
    engine().time().SetTimeScale(0);
    RunFrames(15);
    EXPECT_NEAR(value, 5.f, 1e-2f);  // game time stands still
    EXPECT_NEAR(real, 5.f, 1e-2f);
}

TEST_F(TweenTest, KillStopsWithOrWithoutCompleting) {
    int completed = 0;
    auto quiet = Linear(10, 1.f).SetId("quiet").OnComplete([&] { ++completed; });
    float other = 0;
    auto loud = Tween::To([&] { return other; }, [&](float v) { other = v; }, 8.f, 1.f).OnComplete([&] {
        ++completed;
    });
    RunFrames(10);
    EXPECT_EQ(runner().KillById("nobody"), 0);
    // An empty id matches nothing, even though the second tween was never given one.
    EXPECT_EQ(runner().KillById(""), 0);
    EXPECT_EQ(runner().KillById("quiet"), 1);
    loud.Kill(true);
    EXPECT_EQ(other, 8.f);
    // The count comes from the completed kill; killing by id stopped its tween without running
    // OnComplete.
    EXPECT_EQ(completed, 1);
    const float frozen = value;
    RunFrames(60);
    EXPECT_EQ(value, frozen);
    EXPECT_FALSE(quiet.IsActive());
    quiet.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DestroyedTargetEndsQuietlyAndKillTargetMatchesTheObject) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    int completed = 0;
    auto ha = Tween::Move(a->transform(), {5, 0, 0}, 1.f).OnComplete([&] { ++completed; });
    auto hb = Tween::Scale(b->transform(), 2.f, 1.f).OnComplete([&] { ++completed; });
    RunFrames(5);
    GameObject::Destroy(a);
    // Gives the runner frames in which to notice the lost target; that tween's OnComplete doesn't
    // run.
    RunFrames(2);
    EXPECT_FALSE(ha.IsActive());
    // The tween was made on the transform but is matched by its object. Passing true completes it,
    // which sets the scale to 2 and gives the one completion counted below.
    EXPECT_EQ(runner().KillTarget(b, true), 1);
    EXPECT_EQ(b->transform().localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(hb.IsActive());
}

TEST_F(TweenTest, ThrowingCallbacksAndSettersAreLoggedAndStopOnlyTheirTween) {
    Linear(1, 0.1f).OnComplete([] { throw std::runtime_error("callback boom"); });
    // Throws on its first update, so the tween ends long before its 1 s is up.
    auto bad = Tween::To([] { return 0.f; }, [](float) { throw std::runtime_error("setter boom"); }, 1.f, 1.f);
    float other = 0;
    Tween::To([&] { return other; }, [&](float v) { other = v; }, 1.f, 0.2f);
    // 20 frames outlast the 0.2 s tween, which has to finish despite the two failures beside it.
    RunFrames(20);
    EXPECT_TRUE(log_.Contains("callback boom"));
    EXPECT_TRUE(log_.Contains("setter boom"));
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(other, 1.f);
}

TEST_F(TweenTest, JumpHopsAboveTheLineAndLandsOnTarget) {
    auto* go = GameObject::Create("jumper");
    // Two hops in 1 s take 0.5 s each, so the first peaks at 0.25 s, a quarter of the way along x
    // and 2 high.
    Tween::Jump(go->transform(), {4, 0, 0}, 2.f, 2, 1.f).SetEase(EaseType::linear);
    RunFrames(15);  // top of the first hop
    EXPECT_NEAR(go->transform().position().x, 1.f, 1e-2f);
    EXPECT_NEAR(go->transform().position().y, 2.f, 1e-2f);
    RunFrames(15);  // between hops: back on the line
    EXPECT_NEAR(go->transform().position().y, 0.f, 1e-2f);
    RunFrames(40);
    EXPECT_EQ(go->transform().position(), Vec3(4, 0, 0));
}

TEST_F(TweenTest, ShakeStaysWithinStrengthAndReturnsToStart) {
    auto* go = GameObject::Create("shaker");
    go->transform().SetLocalPosition({1, 2, 0});
    Tween::Shake(go->transform(), 0.5f, 0.3f);
    // Without this, a shake that does nothing would pass the limit check.
    bool moved = false;
    for (int i = 0; i < 25; ++i) {
        RunFrames(1);
        const Vec3 off = go->transform().localPosition() - Vec3(1, 2, 0);
        EXPECT_LE(off.Length(), 0.3f + 1e-4f);
        moved = moved || off.Length() > 0.01f;
    }
    EXPECT_TRUE(moved);
    RunFrames(10);
    // 35 frames are past the 0.5 s, and the start has to come back exactly, with no leftover
    // offset.
    EXPECT_EQ(go->transform().localPosition(), Vec3(1, 2, 0));
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelayAndZeroLengthTweensEndAtOnce) {
    auto instant = Linear(3, 0.f);
    // Even a zero-length tween waits for a frame before it writes its end value.
    RunFrames(1);
    EXPECT_EQ(value, 3.f);
    EXPECT_FALSE(instant.IsActive());

    int calls = 0;
    Tween::DelayedCall(0.5f, [&] { ++calls; });
    // 25 frames are about 0.42 s, short of the delay; ten more make about 0.58 s.
    RunFrames(25);
    EXPECT_EQ(calls, 0);
    RunFrames(10);
    EXPECT_EQ(calls, 1);
    RunFrames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, NoRunnerGivesAnEmptyHandleAndAnError) {
    // Takes the runner away with the engine, so engine() and runner() can't be used after this.
    // Chaining options on the empty handle still has to work.
    engine_.reset();
    auto h = Linear(1, 1.f).SetLoops(3);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(log_.Contains("no tween runner", LogType::Error));
}

}  // namespace
}  // namespace engine
