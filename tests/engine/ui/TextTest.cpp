/*
 * Tests the Text component: wrapping, measuring, texture reuse, font fallback, alignment and best
 * fit. Measurements are asked for directly through LayoutFor and the preferred sizes, while
 * texture counts and the fitted font size are read after RunFrames. Expected values are mostly
 * relations between measurements, such as a fraction of the full width, so they do not hang on the
 * metrics of a particular font. The alignment test goes one step further and reads the vertices
 * that the pipeline emits.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/DrawList.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiCoreFixture.h"

namespace engine::testing {
namespace {

class TextTest : public RenderedTextTest {
protected:
    // Places the rect's lower-left corner at (100, 100) with a height of 400; the alignment test
    // derives its expected edges from these numbers.
    Text* MakeText(const std::string& s, float width, int fontSize = 40) {
        auto* canvas = MakeCanvas();
        auto* rt = MakeElement("Text", &canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {width, 400});
        auto* text = rt->gameObject().AddComponent<Text>();
        text->SetFontSize(fontSize);
        text->SetText(s);
        return text;
    }

    static std::string LineText(const Text::Line& line) {
        std::string s;
        for (const auto& p : line.pieces) s += p.run.text;
        return s;
    }
};

// A break between words comes first; a word is cut when it is wider than the line by itself.
TEST_F(TextTest, WrapsAtWordsToTheRectWidthAndBreaksOverlongWords) {
    auto* text = MakeText("one two three four", 10000);
    const float full = text->preferredWidth();
    ASSERT_GT(full, 0);
    ASSERT_EQ(text->LayoutFor(10000).size(), 1u);

    // About two words per line.
    const auto& lines = text->LayoutFor(full * 0.6f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(LineText(lines[0]), "one two");
    EXPECT_EQ(LineText(lines[1]), "three four");
    for (const auto& l : lines) EXPECT_LE(l.width, full * 0.6f);

    text->SetText("abcdefghijklmnopqrstuvwxyz");
    // At a third of its width the word needs three lines or more, and joining them shows that no
    // letter is lost or added at a cut.
    const auto& broken = text->LayoutFor(text->preferredWidth() / 3);
    EXPECT_GE(broken.size(), 3u);
    std::string joined;
    for (const auto& l : broken) joined += LineText(l);
    EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");

    text->SetText("a\n\nb");
    // The empty line between the two breaks counts as a line.
    EXPECT_EQ(text->LayoutFor(10000).size(), 3u);
}

TEST_F(TextTest, RichRunsKeepTheirStyleAndSize) {
    auto* text = MakeText("plain <size=80>big</size>", 10000);
    const auto& lines = text->LayoutFor(10000);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].pieces.size(), 2u);
    // The second run has twice the font size, 80 against 40, so a factor of 1.5 leaves room for
    // rounding in the font metrics.
    EXPECT_GT(lines[0].pieces[1].height, lines[0].pieces[0].height * 1.5f);
    text->SetSupportRichText(false);
    // With rich text off, the tags are ordinary characters and show up in the line.
    EXPECT_EQ(LineText(text->LayoutFor(10000)[0]), "plain <size=80>big</size>");
}

// The preferred height depends on the current rect width. At 1 / 2.5 of the full width, two lines
// hold at most four fifths of the text, so there are at least three.
TEST_F(TextTest, PreferredHeightGrowsWithLinesAndSpacing) {
    auto* text = MakeText("one two three four five six", 10000);
    const float oneLine = text->preferredHeight();
    text->rectTransform()->SetSizeDelta({text->preferredWidth() / 2.5f, 400});
    const float wrapped = text->preferredHeight();
    EXPECT_GT(wrapped, oneLine * 2.5f);
    text->SetLineSpacing(2);
    EXPECT_NEAR(text->preferredHeight(), wrapped * 2, 1);
}

// Each run has its own texture, "Score " and "120", hence two builds. Colour is applied when
// drawing, so a new text colour must leave the count alone.
TEST_F(TextTest, RunTexturesAreMadeOnceAndRemadeOnlyOnChange) {
    auto* text = MakeText("Score <color=#FFCC00>120</color>", 1000);
    RunFrames(1);
    const size_t first = text->textureBuilds();
    EXPECT_EQ(first, 2u);
    text->SetColor(Color::Red());  // a tint: no new texture
    RunFrames(5);
    EXPECT_EQ(text->textureBuilds(), first);
    text->SetText("Score <color=#FFCC00>130</color>");
    RunFrames(1);
    // The changed number costs one build, from 2 to 3.
    EXPECT_EQ(text->textureBuilds(), first + 1);  // "Score" is reused
}

TEST_F(TextTest, MissingFontFallsBackAndLogsOnce) {
    auto* text = MakeText("hello", 1000);
    text->SetFont("NoSuchFont");
    RunFrames(3);
    EXPECT_GT(text->preferredWidth(), 0);
    int errors = 0;
    // Adds one for every error that names the font. Three frames have looked it up by then, so a
    // total of 1 shows that the message is not repeated.
    for (const auto& m : log_.Messages(LogType::Error)) errors += m.find("NoSuchFont") != std::string::npos;
    EXPECT_EQ(errors, 1);

    // A name that looks like a path is handled as an unknown font: it resolves to the system
    // fallback and the text still has a width.
    text->SetFont("../../etc/passwd");
    RunFrames(1);
    EXPECT_GT(text->preferredWidth(), 0);
    EXPECT_EQ(FontLibrary::Shared().Resolve("../../etc/passwd"), FontLibrary::SystemFallback());
}

// Draws the text with different anchors and takes the bounding box of the emitted vertices as the
// block's edges.
TEST_F(TextTest, AlignmentPlacesTheBlockInsideTheRect) {
    auto* text = MakeText("Hi there", 600);
    // The rect is x 100..700 and SDL y 1420..1820 (1920 tall screen, 400 units from y = 100).
    struct Case {
        TextAnchor anchor;
        float left, right, top, bottom;  // expected block edges; < 0 = not checked
    } const cases[] = {
        {TextAnchor::UpperLeft, 100, -1, 1420, -1},
        {TextAnchor::MiddleCenter, -1, -1, -1, -1},
        {TextAnchor::LowerRight, -1, 700, -1, 1820},
    };
    // Each case uses a fresh draw list, so vertices of the former alignment cannot widen the box.
    for (const auto& c : cases) {
        text->SetAlignment(c.anchor);
        DrawList list;
        engine().pipeline().BuildDrawList(list);
        ASSERT_FALSE(list.vertices().empty());
        // The bounds start inverted, so the first vertex sets them; the assertion before makes
        // sure there is one.
        float l = 1e9f, r = -1e9f, t = 1e9f, b = -1e9f;
        for (const auto& v : list.vertices()) {
            l = std::min(l, v.position.x), r = std::max(r, v.position.x);
            t = std::min(t, v.position.y), b = std::max(b, v.position.y);
        }
        if (c.left >= 0) {
            EXPECT_NEAR(l, c.left, 2);
        }
        if (c.right >= 0) {
            EXPECT_NEAR(r, c.right, 2);
        }
        if (c.top >= 0) {
            EXPECT_NEAR(t, c.top, 2);
        }
        if (c.bottom >= 0) {
            EXPECT_NEAR(b, c.bottom, 12);
        }
        // A centred block has no edge known in advance, as its size depends on the font. Its
        // midpoint is checked instead: (100 + 700) / 2 = 400 and (1420 + 1820) / 2 = 1620.
        if (c.anchor == TextAnchor::MiddleCenter) {
            EXPECT_NEAR((l + r) / 2, 400, 2);
            EXPECT_NEAR((t + b) / 2, 1620, 8);
        }
    }
}

// Best fit searches between the given minimum and the authored size of 64. The rect is 500 x 90,
// too small for the long text at full size.
TEST_F(TextTest, BestFitShrinksALongTextIntoItsRectAndGrowsBackForAShortOne) {
    const std::string longText = "A much longer translation than the box was drawn for, in several words";
    auto* text = MakeText(longText, 500, 64);
    text->rectTransform()->SetSizeDelta({500, 90});
    text->SetBestFit(true, 20);
    RunFrames(1);
    const int fitted = text->shownFontSize();
    EXPECT_LT(fitted, 64);
    EXPECT_GE(fitted, 20);
    float total = 0;
    for (const auto& line : text->LayoutFor(500)) {
        // The half unit here and in the height check allows for float rounding.
        EXPECT_LE(line.width, 500.5f);
        total += line.height;
    }
    EXPECT_LE(total, 90.5f);
    // The fit is the largest that fits: forced one size up, the text overflows its rect.
    text->SetBestFit(true, fitted + 1);
    RunFrames(1);
    ASSERT_EQ(text->shownFontSize(), fitted + 1);
    float biggerTotal = 0, biggerWidest = 0;
    for (const auto& line : text->LayoutFor(500)) {
        biggerTotal += line.height;
        biggerWidest = std::max(biggerWidest, line.width);
    }
    EXPECT_TRUE(biggerTotal > 90.5f || biggerWidest > 500.5f);

    // Covers the limits of the range: the authored size is the upper bound even against a larger
    // minimum, and the minimum is the lower bound even for a text that overflows.
    struct Case {
        const char* what;
        std::string text;
        int minSize;
        int expected;  // 0: between the minimum and the authored size
    } cases[] = {
        {"a short text keeps the authored size", "OK", 20, 64},
        {"nothing fits: the minimum, never below", longText + longText + longText, 30, 30},
        {"a minimum above the authored size is capped by it", longText, 100, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        text->SetText(c.text);
        text->SetBestFit(true, c.minSize);
        RunFrames(1);
        EXPECT_EQ(text->shownFontSize(), c.expected);
    }

    // The long text comes back for the last step, so returning to 64 shows that the fit is off and
    // not that the text happens to fit.
    text->SetText(longText);
    text->SetBestFit(false);
    RunFrames(1);
    EXPECT_EQ(text->shownFontSize(), 64);
}

// An invalid size is logged and the former value of 30 stays in force.
TEST_F(TextTest, BadFontSizeIsRefused) {
    auto* text = MakeText("x", 100, 30);
    text->SetFontSize(0);
    EXPECT_EQ(text->fontSize(), 30);
    EXPECT_TRUE(log_.Contains("font size", LogType::Error));
}

}  // namespace
}  // namespace engine::testing
