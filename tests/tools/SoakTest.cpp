/*
 * Command lines, frame times and memory samples written by hand go through the soak tool's parser,
 * its scene-name rule and its judge, without a scene being run. The parser and the judge hand
 * their findings back as values, so the tests read the plan or the error text, and the verdict
 * with its description. The numbers sit close to the limits, so a small change of a rule shows up
 * here.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/soak/SoakFigures.h"
#include "tools/soak/SoakPlan.h"

namespace qm::soak {
namespace {

TEST(SoakPlanTest, ReadsStopsWithScriptsAndLengthsAndRefusesBadLines) {
    // A stop is written scene:script@seconds, with the last two parts optional. DPicker has no
    // length and takes the 30 from --seconds, while DMain's own 5.5 overrides it.
    const auto ok = ParseSoakPlan({"--passes", "2", "--seconds", "30", "--device", "720x1280", "DStage:tap.txt@90",
                                   "DPicker", "DMain@5.5"});
    ASSERT_TRUE(ok.plan) << ok.error;
    EXPECT_EQ(ok.plan->passes, 2);
    EXPECT_EQ(ok.plan->deviceWidth, 720);
    EXPECT_EQ(ok.plan->deviceHeight, 1280);
    // The loop below indexes three stops, so a wrong count must end the test here.
    ASSERT_EQ(ok.plan->stops.size(), 3u);
    const SoakStop want[] = {{"DStage", "tap.txt", 90}, {"DPicker", "", 30}, {"DMain", "", 5.5}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ok.plan->stops[i].scene, want[i].scene);
        EXPECT_EQ(ok.plan->stops[i].script, want[i].script);
        EXPECT_DOUBLE_EQ(ok.plan->stops[i].seconds, want[i].seconds);
    }
    struct Bad {
        std::vector<std::string> args;
        const char* error;
    };
    // Apart from the empty list, the lines have one fault each, so the expected fragment can be
    // tied to a single rule. The fragment is searched for, which leaves the rest of the message
    // free to change.
    const Bad bad[] = {
        {{}, "no scenes"},
        {{"--passes", "0", "DMain"}, "--passes"},
        {{"--device", "720", "DMain"}, "--device"},
        {{"--seconds", "-1", "DMain"}, "--seconds"},
        {{"DMain@soon"}, "bad length"},
        {{"DMain:"}, "no script"},
        {{":tap.txt"}, "no scene name"},
        {{"--frobnicate", "1", "DMain"}, "unknown option"},
        {{"DMain", "--out"}, "needs a value"},
    };
    for (const Bad& b : bad) {
        const auto r = ParseSoakPlan(b.args);
        // A refused line gives no plan at all, not one filled with defaults.
        EXPECT_FALSE(r.plan);
        EXPECT_NE(r.error.find(b.error), std::string::npos) << r.error;
    }
}

TEST(SoakPlanTest, DeveloperScenesLoadAsTheyStandAndGameScreensThroughTheScreenManager) {
    // A leading D is not enough: the accepted names go on with a capital. Dialog goes on with a
    // small letter and D ends there, so both count as game screens, as does the empty name.
    const std::pair<const char*, bool> cases[] = {
        {"DStage", true}, {"DStories", true}, {"DAds", true},
        {"StorySelect", false}, {"ModeSelect", false}, {"Dialog", false}, {"D", false}, {"", false},
    };
    for (const auto& [scene, developer] : cases) EXPECT_EQ(IsDeveloperScene(scene), developer) << scene;
}

TEST(SoakVerdictTest, HoldsFramesAndMemoryGrowthAfterTheFirstPassToTheGoals) {
    // Builds 200 frames of 5 ms and overwrites the first few with slowMs, so slow must not exceed
    // 200. One percent is two frames: two at 30 ms still pass, three at 20 ms do not. A single
    // frame of 701 ms is within that share and fails on the 700 ms limit alone.
    auto frames = [](int slow, double slowMs) {
        std::vector<FrameTime> out(200, FrameTime{0, 0, 5});
        for (int i = 0; i < slow; ++i) out[static_cast<size_t>(i)].ms = slowMs;
        return out;
    };
    // The first number is the pass, counted from 0, and the last the memory in MiB. The highest
    // values per pass are 180, 181 and 179, so nothing grows after the second pass.
    const std::vector<MemorySample> flat{{0, 1, 100}, {0, 2, 180}, {1, 3, 150}, {1, 4, 181}, {2, 5, 179}};
    const std::vector<MemorySample> growing{{0, 1, 100}, {0, 2, 160}, {1, 3, 181}, {2, 4, 200}};
    struct Case {
        const char* name;
        std::vector<FrameTime> frames;
        std::vector<MemorySample> memory;
        bool met;
    };
    // With no frames there is nothing late, yet the verdict must still be unmet, or a run that
    // failed to start would pass.
    const Case cases[] = {
        {"smooth and flat (the first pass may fill caches)", frames(2, 30), flat, true},
        {"the second pass above the first, the third not", frames(0, 0), {{0, 1, 120}, {1, 2, 170}, {2, 3, 170}}, true},
        {"one frame over 700 ms", frames(1, 701), flat, false},
        {"more than 1% of frames late", frames(3, 20), flat, false},
        {"memory still growing in the third pass", frames(0, 0), growing, false},
        {"nothing ran", {}, flat, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoakVerdict v = Judge(c.frames, c.memory, 3);
        EXPECT_EQ(v.met, c.met) << v.Describe();
    }
    const SoakVerdict grown = Judge(frames(0, 0), growing, 3);
    // 200 in the third pass less 181 in the second. The rise from the first pass is left out.
    EXPECT_DOUBLE_EQ(grown.growthMiB, 19);
    EXPECT_NE(grown.Describe().find("GOALS NOT MET"), std::string::npos);
}

}  // namespace
}  // namespace qm::soak
