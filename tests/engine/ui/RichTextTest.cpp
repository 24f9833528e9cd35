/*
 * Specifies the markup parser without a scene or a font. Parse turns a tagged string into runs of
 * uniformly styled text, StripTags gives the text that would be visible, and ParseColor reads a
 * colour value. Input that is not valid markup is kept as literal text and not dropped.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

namespace engine {
namespace {

// The defaults mean no colour override, neither bold nor italic, and a size of 0, which stands for
// "no size given".
RichRun Plain(std::string text) { return RichRun{std::move(text)}; }

// An inner tag adds to the styles around it, and closing it restores them: " key" is red again
// without the bold.
TEST(RichText, ParsesNestedTagsIntoStyledRuns) {
    const auto runs = RichText::Parse("Find <color=#FF0000>the <b>red</b> key</color> <size=60><i>now</i></size>!");
    const Color red = Color::FromBytes(255, 0, 0);
    const std::vector<RichRun> expected = {
        Plain("Find "),
        {"the ", red, false, false, 0},
        {"red", red, true, false, 0},
        {" key", red, false, false, 0},
        Plain(" "),
        {"now", std::nullopt, false, true, 60},
        Plain("!"),
    };
    EXPECT_EQ(runs, expected);
}

// Hex needs six or eight digits, the last two being alpha, so 80 gives 128. Names match in any
// case. Other values give no colour instead of a default one.
TEST(RichText, ColourForms) {
    struct Case {
        const char* value;
        std::optional<Color> expected;
    } const cases[] = {
        {"#00FF00", Color::FromBytes(0, 255, 0)},
        {"#00ff0080", Color::FromBytes(0, 255, 0, 128)},
        {"yellow", Color::FromBytes(255, 255, 0)},
        {"Red", Color::FromBytes(255, 0, 0)},
        {"#0F0", std::nullopt},
        {"#GG0000", std::nullopt},
        {"chartreuse-ish", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(RichText::ParseColor(c.value), c.expected) << c.value;
}

// A refused opening tag opens nothing, so its closing tag has no partner and stays visible too. In
// "<<b>x</b>" the first bracket is plain text and the parser still recognises the tag right after
// it.
TEST(RichText, MalformedOrUnknownTagsStayVisible) {
    struct Case {
        const char* source;
        const char* visible;
    } const cases[] = {
        {"a < b and c > d", "a < b and c > d"},
        {"<u>under</u>", "<u>under</u>"},
        {"<color=#12>x</color>", "<color=#12>x</color>"},
        {"<size=big>x</size>", "<size=big>x</size>"},
        {"<size=0>x</size>", "<size=0>x</size>"},
        {"<b>bold</i></b>", "bold</i>"},    // a closing tag that does not match the open one
        {"</b>stray", "</b>stray"},
        {"<b>never closed", "never closed"},
        {"<<b>x</b>", "<x"},
        {"tail <", "tail <"},
        {"<color=\"red\">q</color>", "q"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RichText::StripTags(c.source), c.visible) << c.source;
}

TEST(RichText, StyleOfUnclosedTagsRunsToTheEnd) {
    const auto runs = RichText::Parse("x<b>y<i>z");
    // Stops the test before runs[2] is read from a shorter vector. The runs are x, y in bold, and
    // z in bold italic.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[2].bold);
    EXPECT_TRUE(runs[2].italic);
}

}  // namespace
}  // namespace engine
