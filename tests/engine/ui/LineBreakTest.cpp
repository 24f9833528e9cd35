/*
 * Checks where lines may end in scripts that need more than a search for spaces. The Text tests
 * lay a sentence out at a sweep of widths, rebuild the string from the lines and look for line
 * ends that fall inside a word. The rule tests call the linebreak functions directly and need no
 * font. The rendered tests depend on Noto fonts at fixed system paths and are skipped when these
 * are not installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/LineBreaks.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiCoreFixture.h"

namespace engine::testing {
namespace {

const std::string kThaiFont = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf";
const std::string kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// Texts written without spaces, cut into the words a reader sees. A line may end only
// between two of them.
struct Sentence {
    const char* language;
    std::string font;
    std::vector<std::string> words;
};

// The words are the expected result; the text under test is their concatenation. In Japanese, "う。"
// is one entry, so a line end between the character and its full stop counts as an error.
const Sentence kSentences[] = {
    {"thai", kThaiFont,
     {"แตะ", "สิ่งของ", "ที่", "ซ่อน", "อยู่", "ใน", "ภาพ", "เพื่อ", "ค้นหา"}},
    // Closing punctuation stays on the line of the word before it.
    {"japanese", kCjkFont,
     {"絵", "の", "中", "に", "隠", "れ", "た", "物", "を", "タ", "ッ", "プ", "し", "て", "見", "つ", "け", "よ", "う。"}},
};

class LineBreakTest : public RenderedTextTest {
  protected:
    // Registers the font file under a name of its own and selects it by that name, so the text is
    // measured with a font that has the script's glyphs. The rect is 2000 wide, but the tests pass
    // their own widths to LayoutFor.
    Text* MakeText(const std::string& font, const std::string& s) {
        FontLibrary::Shared().Register("Script", {font});
        auto* canvas = MakeCanvas();
        auto* rt = MakeElement("Text", &canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {20, 100}, {2000, 600});
        auto* text = rt->gameObject().AddComponent<Text>();
        text->SetFont("Script");
        text->SetText(s);
        return text;
    }

    // Glues the pieces of a line back together, since one line may be split into several styled
    // runs.
    static std::vector<std::string> LineTexts(const std::vector<Text::Line>& lines) {
        std::vector<std::string> out;
        for (const auto& line : lines) {
            std::string s;
            for (const auto& piece : line.pieces) s += piece.run.text;
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(LineBreakTest, TextsWithoutSpacesBreakOnlyBetweenWords) {
    for (const Sentence& sentence : kSentences) {
        SCOPED_TRACE(sentence.language);
        // GTEST_SKIP returns from the test body, so a missing font also leaves out the sentences
        // that follow in the table.
        if (!std::filesystem::is_regular_file(sentence.font)) GTEST_SKIP() << sentence.font << " is missing";
        std::string all;
        std::set<size_t> wordEnds;
        // Collects the byte offset at which each word ends in the joined text. Thai letters take
        // three bytes in UTF-8, so the first two words, of 3 and 7 code points, give 9 and 30.
        for (const std::string& w : sentence.words) wordEnds.insert((all += w).size());
        Text* text = MakeText(sentence.font, all);
        // Boxes at least as wide as the widest word, so no word has to be cut.
        float widest = 0;
        for (const std::string& w : sentence.words) {
            text->SetText(w);
            widest = std::max(widest, text->preferredWidth());
        }
        text->SetText(all);
        const float full = text->preferredWidth();
        // The sweep runs from the widest word to the full width. This makes sure the range is
        // broad enough to yield many different wraps.
        ASSERT_LT(widest * 3, full);
        // A sweep of box widths puts the line ends at many different places.
        int wrapped = 0;
        // Takes about 24 steps and stays below the full width, at which the text would fit on one
        // line. The extra unit keeps rounding from cutting the widest word.
        for (float width = widest + 1; width < full; width += (full - widest) / 24) {
            const std::vector<std::string> lines = LineTexts(text->LayoutFor(width));
            std::string joined;
            for (const std::string& line : lines) {
                joined += line;
                // The running length after each line must be one of the word ends. The last line
                // passes by reaching the end of the text.
                EXPECT_TRUE(wordEnds.count(joined.size())) << "a line ends inside a word: \"" << line << '"';
            }
            // With no spaces to drop at a break, the lines must add up to the exact input.
            EXPECT_EQ(joined, all);
            if (lines.size() > 1) ++wrapped;
        }
        // A layout that never wrapped would pass the checks above, so a minimum number of wrapped
        // results is required.
        EXPECT_GT(wrapped, 10);
    }
}

// Korean writes spaces between its words and keeps each word whole, so a line may end only
// at a space, however narrow the box.
TEST_F(LineBreakTest, KoreanBreaksOnlyAtSpaces) {
    if (!std::filesystem::is_regular_file(kCjkFont)) GTEST_SKIP() << kCjkFont << " is missing";
    const std::vector<std::string> words{"아이템의", "잠금이", "해제돼요.", "무료", "힌트", "3개를", "받았어요!"};
    std::string all;
    for (const std::string& w : words) all += (all.empty() ? "" : " ") + w;
    Text* text = MakeText(kCjkFont, all);
    float widest = 0;
    for (const std::string& w : words) {
        text->SetText(w);
        widest = std::max(widest, text->preferredWidth());
    }
    text->SetText(all);
    const float full = text->preferredWidth();
    int wrapped = 0;
    for (float width = widest + 1; width < full; width += (full - widest) / 24) {
        const std::vector<std::string> lines = LineTexts(text->LayoutFor(width));
        std::string joined;
        // A break swallows its space, so joining the lines with single spaces must restore the
        // text. A line that ended inside a word would gain a space here and no longer match.
        for (const std::string& line : lines) joined += (joined.empty() ? "" : " ") + line;
        EXPECT_EQ(joined, all) << "a line ends inside a word at width " << width;
        if (lines.size() > 1) ++wrapped;
    }
    EXPECT_GT(wrapped, 10);

    // The rules alone: after each space, nowhere else.
    const std::string sentence = "잠금이 해제돼요.";
    // An offset names the byte where the next line would start, after the space: three syllables
    // of three bytes put the space at 9, so the answer is 10.
    EXPECT_EQ(linebreak::Opportunities(sentence), (std::vector<size_t>{sentence.find(' ') + 1}));
}

// Checks properties that hold for any input and not exact breaks: offsets rise strictly, lie
// between the first and the last byte, and never split a character. Empty text yields no offset at
// all, or the upper bound would fail.
TEST(LineBreakRules, OffsetsStayInsideTheTextOnCodePointBoundaries) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"thai", "แตะสิ่งของที่ซ่อน"},
        {"a character outside the basic plane", "𠀋𠀋の中に𠀋"},
        {"malformed bytes", std::string("ภาพ\xff\xfe") + "ใน"},
        {"latin is left to spaces", "well-known words"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t last = 0;
        for (size_t at : linebreak::Opportunities(c.text)) {
            EXPECT_GT(at, last);
            EXPECT_LT(at, c.text.size());
            // UTF-8 continuation bytes have the form 10xxxxxx, so the mask finds an offset inside
            // a character. The stray bytes 0xFF and 0xFE do not have that form and may start a
            // segment.
            EXPECT_NE(static_cast<unsigned char>(c.text[at]) & 0xC0, 0x80) << "inside a character at " << at;
            last = at;
        }
    }
    // Alphabets written with spaces need no segmentation, but a single Thai word in a Latin text
    // is enough to call for it.
    EXPECT_FALSE(linebreak::NeedsSegmentation("well-known words, Привет, שלום"));
    EXPECT_TRUE(linebreak::NeedsSegmentation("Level ด่าน"));
}

}  // namespace
}  // namespace engine::testing
