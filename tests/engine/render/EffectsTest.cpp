/*
 * Runs particle and trail effects through simulated time and checks how many particles or points
 * are alive and what they add to the draw list. Time advances only through RunSeconds and
 * RunFrames, so each expectation depends on the rates and lifetimes set just before it. Both
 * effects remove their elements once these grow too old.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleEffect.h"
#include "engine/render/TrailEffect.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

using testing::RenderTest;

TEST_F(RenderTest, ParticlesEmitAtTheirRateLiveTheirLifetimeAndDraw) {
    MakeCamera();
    auto* go = GameObject::Create("sparkle");
    go->transform().SetPosition({1, 1, 0});
    auto* fx = go->AddComponent<ParticleEffect>();
    ParticleEffect::Settings s;
    s.emissionRate = 60;
    s.lifetime = 0.5f;
    s.maxParticles = 1000;
    s.loop = false;
    s.duration = 1;
    fx->SetSettings(s);
    fx->Play();
    RunSeconds(0.25);
    // 60 per second for 0.25 s is 15, give or take one for frame rounding; none has reached its
    // 0.5 s lifetime yet.
    EXPECT_NEAR(static_cast<double>(fx->particleCount()), 15, 1);
    // Allows a speed of 2 units per second for 0.25 s, plus a little slack.
    for (const auto& p : fx->particles()) EXPECT_LT(Vec2::Distance(p.position, {1, 1}), 2 * 0.25f + 0.01f);
    DrawList list;
    pipeline().BuildDrawList(list);
    EXPECT_EQ(list.quadCount(), fx->particleCount());
    // 1.25 s have now passed, more than the duration of 1. The last particles still live, and the
    // further 0.6 s outlast their 0.5 s.
    RunSeconds(1.0);
    EXPECT_FALSE(fx->isPlaying()) << "a one-shot effect stops after its duration";
    RunSeconds(0.6);
    EXPECT_EQ(fx->particleCount(), 0u);
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(RenderTest, ParticleBurstsRespectTheCap) {
    auto* fx = GameObject::Create("burst")->AddComponent<ParticleEffect>();
    ParticleEffect::Settings s;
    s.maxParticles = 10;
    fx->SetSettings(s);
    // Emit works without Play; 15 of the 25 are dropped at the cap.
    fx->Emit(25);
    EXPECT_EQ(fx->particleCount(), 10u);
    // Passing true also removes the living particles at once.
    fx->Stop(true);
    EXPECT_EQ(fx->particleCount(), 0u);
}

TEST_F(RenderTest, TrailFollowsItsObjectAndFadesOut) {
    MakeCamera();
    auto* go = GameObject::Create("star");
    auto* trail = go->AddComponent<TrailEffect>();
    TrailEffect::Settings s;
    s.time = 0.2f;
    s.minVertexDistance = 0.1f;
    trail->SetSettings(s);
    for (int i = 0; i < 6; ++i) {
        // Steps of 0.5 exceed the minimum distance of 0.1, so each frame adds a point.
        go->transform().SetPosition({0.5f * static_cast<float>(i), 0, 0});
        RunFrames(1);
    }
    EXPECT_EQ(trail->pointCount(), 6u);
    RunFrames(3);  // standing still drops no new points
    EXPECT_EQ(trail->pointCount(), 6u);
    DrawList list;
    pipeline().BuildDrawList(list);
    EXPECT_EQ(list.indices().size(), 5u * 6u) << "two triangles per segment";
    const Rect b = trail->bounds();
    // The centres span 0 to 2.5, and half the width is added at either end.
    EXPECT_NEAR(b.width, 2.5f + s.startWidth, 1e-4f);
    RunSeconds(0.3);
    // All older points have passed 0.2 s; one at the object's present place may remain.
    EXPECT_LE(trail->pointCount(), 1u);
}

}  // namespace
}  // namespace engine
