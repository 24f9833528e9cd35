/*
 * Checks how mixed-direction text is split into runs, how a paragraph gets its direction and how
 * runs are put in drawing order. The cases call the bidi functions directly on UTF-8 literals,
 * with no engine or font.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Bidi.h"

namespace engine::testing {
namespace {

using BidiRun = bidi::Run;

TEST(BidiRuns, LevelsFollowTheUnicodeAlgorithm) {
    struct Case {
        const char* what;
        std::string line;
        bool rightToLeft;
        // A run is start, end and level: byte offsets with the end exclusive, and odd levels
        // reading right to left. Hebrew letters take two bytes, so three of them and a space span
        // 0 to 7, and "12" spans 7 to 9.
        std::vector<BidiRun> runs;
    } const cases[] = {
        {"digits in Hebrew read left to right", "שלב 12", true, {{0, 7, 1}, {7, 9, 2}}},
        {"Arabic-Indic digits are a number too", "المستوى ١٢", true, {{0, 15, 1}, {15, 19, 2}}},
        {"an emoji goes with the letters around it", "أحسنت 🎉", true, {{0, 15, 1}}},
        {"a Hebrew word inside English", "Open שלב now", false, {{0, 5, 0}, {5, 11, 1}, {11, 15, 0}}},
        {"English without right-to-left letters is one run", "Level 12", false, {{0, 8, 0}}},
        {"malformed bytes keep their place", "שלב \xff 12", true, {{0, 9, 1}, {9, 11, 2}}},
        {"empty", "", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bidi::Runs(c.line, c.rightToLeft), c.runs);
    }
}

TEST(BidiRuns, TheParagraphTakesItsFirstStrongCharacter) {
    EXPECT_TRUE(bidi::RightToLeftParagraph("12 שלב Kitchen"));
    EXPECT_FALSE(bidi::RightToLeftParagraph("🎉 Kitchen שלב"));
    EXPECT_TRUE(bidi::RightToLeftParagraph("\u200FKitchen 2"));
    // Digits are not strong characters, so nothing here sets a direction and the answer falls back
    // to left to right.
    EXPECT_FALSE(bidi::RightToLeftParagraph("١٢ 34"));
    // Drawing order: reading order reversed inside each right-to-left stretch.
    EXPECT_EQ(bidi::VisualOrder({1, 2, 1}), (std::vector<size_t>{2, 1, 0}));
    EXPECT_EQ(bidi::VisualOrder({0, 1, 1, 0}), (std::vector<size_t>{0, 2, 1, 3}));
}

}  // namespace
}  // namespace engine::testing
