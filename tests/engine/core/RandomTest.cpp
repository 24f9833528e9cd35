/*
 * Pins the random generator's exact output, its ranges and how the engine seeds it. Changing the
 * algorithm, or the way Index maps a draw to a range, breaks the fixed numbers here.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "tests/support/LogicOnlyConfig.h"

namespace engine {
namespace {

// The generator is splitmix64: these are its published first outputs, the same with every
// compiler and standard library.
TEST(RandomTest, DrawsTheSameNumbersEverywhere) {
    Random zero(0);
    EXPECT_EQ(zero.Next(), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(zero.Next(), 0x6E789E6AA1B965F4ull);
    EXPECT_EQ(zero.Next(), 0x06C45D188009454Full);
    Random fortyTwo(42);
    EXPECT_EQ(fortyTwo.Index(10), 3u);
    EXPECT_EQ(fortyTwo.Index(10), 1u);
    EXPECT_EQ(fortyTwo.Index(10), 8u);
}

TEST(RandomTest, DrawsStayInTheirRangesAndReachEveryIndex) {
    Random random(7);
    // An empty range yields 0 too, so a caller with an empty list must check before indexing.
    EXPECT_EQ(random.Index(0), 0u);
    EXPECT_EQ(random.Index(1), 0u);
    std::array<int, 5> seen{};
    for (int i = 0; i < 500; ++i) {
        const size_t index = random.Index(seen.size());
        ASSERT_LT(index, seen.size());
        ++seen[index];
        const double unit = random.Unit();
        ASSERT_GE(unit, 0.0);
        ASSERT_LT(unit, 1.0);
        const float ranged = random.Range(-2.f, 3.f);
        ASSERT_GE(ranged, -2.f);
        ASSERT_LE(ranged, 3.f);
    }
    // Five indexes share 500 draws, about 100 each, so 50 leaves wide room. The fixed seed makes
    // the outcome the same on every run.
    for (int count : seen) EXPECT_GT(count, 50);
}

std::vector<uint64_t> FirstDraws(uint64_t seed) {
    testing::TempDir dir;
    // Declared after the directory, so the engine is destroyed before it.
    Engine engine(testing::LogicOnlyConfig(dir, seed));
    std::vector<uint64_t> draws;
    for (int i = 0; i < 4; ++i) draws.push_back(engine.random().Next());
    return draws;
}

TEST(RandomTest, TheEnginesGeneratorFollowsTheConfiguredSeed) {
    EXPECT_EQ(FirstDraws(99), FirstDraws(99));
    EXPECT_NE(FirstDraws(99), FirstDraws(100));
    // Seed 0 gives the bare generator's first output, so the engine passes the seed on unchanged
    // and has drawn nothing before the caller does.
    EXPECT_EQ(FirstDraws(0).front(), 0xE220A8397B1DCDAFull);
}

}  // namespace
}  // namespace engine
