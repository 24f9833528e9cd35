/*
 * Follows the random seed from the command line's arguments through the parsed options into the
 * engine's configuration, without starting an engine.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/EngineConfig.h"

namespace qm::app {
namespace {

uint64_t SeedOf(const std::vector<std::string>& args) {
    auto parsed = CommandLine::Parse(args);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    return EngineConfigFor(parsed.options).seed;
}

TEST(SeedTest, TheSeedOnTheCommandLineReachesTheEngine) {
    EXPECT_EQ(SeedOf({"--headless", "--seed", "12345"}), 12345u);
    // The largest unsigned 64-bit value; going through a signed integer or a double would change
    // it.
    EXPECT_EQ(SeedOf({"--seed", "18446744073709551615"}), 18446744073709551615ull);
}

TEST(SeedTest, HeadlessRunsDefaultToAFixedSeedAndWindowedOnesToAFreshOne) {
    EXPECT_EQ(SeedOf({"--headless"}), SeedOf({"--headless"}));
    // The fixed seed is the one a default configuration holds.
    EXPECT_EQ(SeedOf({"--headless"}), engine::EngineConfig{}.seed);
    // Two fresh 64-bit seeds are equal with a chance of one in 2^64.
    EXPECT_NE(SeedOf({}), SeedOf({}));
}

}  // namespace
}  // namespace qm::app
