/*
 * Checks that classes tracking a current instance report the newest one still alive, in whatever
 * order instances die. Kind adapts each class to a common Make and Current, so one typed test body
 * runs against them all. Each case makes three instances, destroys them one by one and compares
 * the current pointer after each step. A separate test covers generation numbers, which tell apart
 * two objects that lived at the same address.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/TweenRunner.h"
#include "tests/support/LogicOnlyConfig.h"

namespace engine {
namespace {

// How each "newest instance is current" class is made and asked for its current instance.
template <typename T>
struct Kind;
template <>
struct Kind<World> {
    static std::unique_ptr<World> Make() { return std::make_unique<World>(); }
    static World* Current() { return World::CurrentOrNull(); }
};
template <>
struct Kind<Physics2D> {
    static std::unique_ptr<Physics2D> Make() { return std::make_unique<Physics2D>(); }
    static Physics2D* Current() { return Physics2D::CurrentOrNull(); }
};
template <>
struct Kind<AudioSystem> {
    static std::unique_ptr<AudioSystem> Make() { return std::make_unique<AudioSystem>(false); }
    static AudioSystem* Current() { return AudioSystem::Current(); }
};
template <>
struct Kind<TweenRunner> {
    // The runner is constructed from this clock, and a static one outlives every runner the test
    // makes.
    static inline Time time;
    static std::unique_ptr<TweenRunner> Make() { return std::make_unique<TweenRunner>(time); }
    static TweenRunner* Current() { return TweenRunner::Current(); }
};
template <>
struct Kind<Engine> {
    // Make takes no arguments, so the fixture lends its directory through this pointer; it must be
    // set before an engine is made.
    static inline testing::TempDir* dir = nullptr;
    static std::unique_ptr<Engine> Make() { return std::make_unique<Engine>(testing::LogicOnlyConfig(*dir)); }
    static Engine* Current() { return Engine::CurrentOrNull(); }
};

template <typename T>
class NewestIsCurrentTest : public ::testing::Test {
protected:
    // Runs for every type in the list, though only the engine's Make reads it.
    void SetUp() override { Kind<Engine>::dir = &dir_; }
    void TearDown() override { Kind<Engine>::dir = nullptr; }
    testing::TempDir dir_;
};
using Kinds = ::testing::Types<World, Physics2D, AudioSystem, TweenRunner, Engine>;
TYPED_TEST_SUITE(NewestIsCurrentTest, Kinds);

// Instances a, b, c made in that order, then destroyed in the given order; after each
// destroy the current one is the newest still alive (-1: none).
struct Case {
    std::vector<int> destroyOrder;
    std::vector<int> currentAfter;
};
// In {1, 2, 0}, destroying 1 leaves 2 current. Destroying 2 must then skip the dead 1 and fall
// back to 0, which a simple link to the previous instance would get wrong.
const Case kCases[] = {
    {{2, 1, 0}, {1, 0, -1}},  // newest first: the usual teardown
    {{0, 1, 2}, {2, 2, -1}},  // oldest first: the last one must not bring back a dead one
    {{1, 2, 0}, {2, 0, -1}},  // middle first
    {{0, 2, 1}, {2, 1, -1}},
};

TYPED_TEST(NewestIsCurrentTest, CurrentIsTheNewestLiveInstanceWhateverTheDestroyOrder) {
    using K = Kind<TypeParam>;
    for (const Case& c : kCases) {
        std::vector<std::unique_ptr<TypeParam>> made;
        // Plain addresses kept beside the owners, since reset() empties the owning pointer. Only
        // entries of live instances are compared.
        std::vector<TypeParam*> at;
        for (int i = 0; i < 3; ++i) {
            made.push_back(K::Make());
            at.push_back(made.back().get());
        }
        // Confirms the starting point: the last one made is current before anything is destroyed.
        ASSERT_EQ(K::Current(), at[2]);
        for (size_t step = 0; step < c.destroyOrder.size(); ++step) {
            made[static_cast<size_t>(c.destroyOrder[step])].reset();
            const int expected = c.currentAfter[step];
            EXPECT_EQ(K::Current(), expected < 0 ? nullptr : at[static_cast<size_t>(expected)])
                << "after destroying #" << c.destroyOrder[step] << " (step " << step << ")";
        }
    }
}

TEST(GenerationTest, AWorldAndAnEngineMadeAtAFreedOnesAddressAreToldApart) {
    std::optional<World> world;
    world.emplace();
    // Emplacing again reuses the optional's storage, so the address alone cannot tell the two
    // worlds apart. That is why code holding on to a world needs the generation as well.
    const World* firstAt = &*world;
    const uint64_t firstWorld = world->generation();
    world.reset();
    world.emplace();
    ASSERT_EQ(&*world, firstAt);
    EXPECT_NE(world->generation(), firstWorld);

    testing::TempDir dir;
    const EngineConfig config = testing::LogicOnlyConfig(dir);
    std::optional<Engine> engine;
    engine.emplace(config);
    const Engine* engineAt = &*engine;
    const uint64_t firstEngine = engine->generation();
    engine.reset();
    engine.emplace(config);
    // Stops the test if the address differs, as the generation check would then show nothing about
    // reuse.
    ASSERT_EQ(&*engine, engineAt);
    EXPECT_NE(engine->generation(), firstEngine);
}

}  // namespace
}  // namespace engine
