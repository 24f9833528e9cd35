/*
 * Checks that parsed command-line options, together with a seed and an assets folder passed
 * separately, end up in the ad source's configuration.
 */
#include <gtest/gtest.h>

#include "app/AdSourceSetup.h"
#include "app/CommandLine.h"

namespace qm::app {
namespace {

TEST(AdSourceSetupTest, TheAdsOptionsScreenSeedAndAssetsReachTheSource) {
    auto parsed = CommandLine::Parse({"--ads-fill", "0.4", "--ads-latency", "2", "--device", "1536x2048"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    auto house = AdSourceSetup(parsed.options, 99, "/game/assets");
    EXPECT_TRUE(house.serverUrl.empty());
    EXPECT_EQ(house.fillRate, 0.4);
    EXPECT_EQ(house.latencySeconds, 2);
    EXPECT_EQ(house.seed, 99u);
    EXPECT_EQ(house.assetsDir, "/game/assets");
    // The size comes from --device, with 1536x2048 split into width and height.
    EXPECT_EQ(house.screenWidth, 1536);
    EXPECT_EQ(house.screenHeight, 2048);

    parsed = CommandLine::Parse({"--ads-server", "http://127.0.0.1:8077"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // The server address has to come through exactly as it was typed.
    EXPECT_EQ(AdSourceSetup(parsed.options, 1, "").serverUrl, "http://127.0.0.1:8077");
}

}  // namespace
}  // namespace qm::app
