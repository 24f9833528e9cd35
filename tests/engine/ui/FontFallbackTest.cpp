#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "tests/engine/ui/UiCoreFixture.h"

namespace engine::testing {
namespace {

const std::string kNoto = "/usr/share/fonts/truetype/noto/";
const std::string kNotoSans = kNoto + "NotoSans-Regular.ttf";
const std::string kThai = kNoto + "NotoSansThai-Regular.ttf";
const std::string kArabic = kNoto + "NotoSansArabic-Regular.ttf";
const std::string kHebrew = kNoto + "NotoSansHebrew-Regular.ttf";
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

std::string FirstMissing(std::initializer_list<std::string> files) {
    for (const std::string& f : files)
        if (!std::filesystem::is_regular_file(f)) return f;
    return {};
}

std::vector<uint32_t> CodePoints(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) out.push_back(utf8::Next(s, i));
    return out;
}

// Texts in the game's languages, with the system files the game packs for each and the
// Latin fallbacks after them, as the localisation settings register them.
class FontFallbackTest : public RenderedTextTest {
  protected:
    void SetUp() override {
        RenderedTextTest::SetUp();
        FontLibrary& fonts = FontLibrary::Shared();
        fonts.Register("NotoSans", {kNotoSans});
        fonts.Register("DejaVuSans", {kDejaVu});
        fonts.SetFallbacks({"NotoSans", "DejaVuSans"});
    }

    Text* MakeText(const std::string& s, float width = 2000) {
        auto* canvas = MakeCanvas();
        auto* rt = MakeElement("Text", &canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {20, 100},
                               {width, 600});
        auto* text = rt->gameObject().AddComponent<Text>();
        text->SetText(s);
        return text;
    }

    // Every code point of every laid-out piece is in the font that draws the piece.
    static void ExpectEveryGlyphProvided(Text& text) {
        for (const auto& line : text.LayoutFor(text.rectTransform()->rect().width))
            for (const auto& piece : line.pieces) {
                TTF_Font* font =
                    FontLibrary::Shared().Get(text.font(), 32, false, false, piece.fallback);
                ASSERT_NE(font, nullptr);
                for (uint32_t cp : CodePoints(piece.run.text))
                    EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp))
                        << '"' << piece.run.text << "\" U+" << std::hex << cp << " drawn with "
                        << FontLibrary::Shared().Locate(text.font(), piece.fallback).file;
            }
    }

    static std::vector<std::string> PiecesLeftToRight(Text& text) {
        std::vector<std::string> out;
        const auto& lines = text.LayoutFor(10000);
        EXPECT_EQ(lines.size(), 1u);
        float x = -1;
        for (const auto& piece : lines.at(0).pieces) {
            EXPECT_GT(piece.x, x) << piece.run.text;  // drawn in the order listed
            x = piece.x;
            // A space where the direction changes is a piece of its own; only words are listed.
            const std::string& t = piece.run.text;
            const size_t first = t.find_first_not_of(' '), last = t.find_last_not_of(' ');
            if (first != std::string::npos) out.push_back(t.substr(first, last - first + 1));
        }
        return out;
    }
};

TEST_F(FontFallbackTest, RunTimeTextsDrawEveryCharacterWithAFontThatHasIt) {
    if (auto missing = FirstMissing({kNotoSans, kThai, kArabic, kDejaVu, kCjk}); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    // "Level {0}", "{0} unlocked" and "You got {0} free hint" as each language shows them
    // once the numbers and names are filled in.
    // The font as a file and a face index, not a FontFace: GCC 12 at -O3 misreads the nested
    // strings of an aggregate table as uninitialised.
    struct Case {
        const char* language;
        const std::string& file;
        int face;
        std::vector<std::string> texts;
    } const cases[] = {
        {"thai",
         kThai, 0,
         {"ด่าน 12", "ปลดล็อก Kitchen 2 แล้ว", "คุณได้รับคำใบ้ฟรี <color=#FFCC00>3</color> ครั้ง!"}},
        {"arabic", kArabic, 0, {"المستوى 12", "تم فتح Kitchen 2?", "حصلت على (3) تلميح مجاني"}},
        {"hebrew", kDejaVu, 0, {"שלב 12", "Kitchen 2 נפתח", "קיבלת 3 רמז חינם"}},
        {"japanese",
         kCjk, 0,
         {"レベル12", "Kitchenが解放されました", "無料ヒントを3個獲得しました"}},
        {"korean", kCjk, 1, {"레벨 12", "Kitchen 잠금 해제", "무료 힌트 3개를 받았어요"}},
        {"chinese_simplified", kCjk, 2, {"第12关", "已解锁Kitchen", "你获得了3个免费提示"}},
        {"chinese_traditional", kCjk, 3, {"第12關", "已解鎖Kitchen", "你獲得了3個免費提示"}},
        {"russian",
         kNotoSans, 0,
         {"Уровень 12", "Кухня: открыто", "Вы получили бесплатных подсказок: 3"}},
        {"vietnamese",
         kNotoSans, 0,
         {"Màn 12", "Đã mở khóa Nhà bếp", "Bạn nhận được 3 gợi ý miễn phí"}},
        {"greek",
         kNotoSans, 0,
         {"Επίπεδο 12", "Ξεκλειδώθηκε: Κουζίνα", "Πήρες 3 δωρεάν υποδείξεις"}},
    };
    for (const Case& c : cases) {
        FontLibrary::Shared().Register("Default", FontFace{c.file, c.face}, c.language);
        FontLibrary::Shared().SetLanguage(c.language);
        for (const std::string& s : c.texts) {
            SCOPED_TRACE(std::string(c.language) + ": " + s);
            Text* text = MakeText(s);
            RunFrames(1);  // drawn, not only measured
            ExpectEveryGlyphProvided(*text);
            // Nothing is lost in the split: the pieces hold the shown text, in some order.
            std::string shown = RichText::StripTags(s), laid;
            for (const auto& line : text->LayoutFor(2000))
                for (const auto& piece : line.pieces) laid += piece.run.text;
            std::sort(shown.begin(), shown.end());
            std::sort(laid.begin(), laid.end());
            EXPECT_EQ(laid, shown);
            GameObject::Destroy(&text->gameObject());
        }
    }
    EXPECT_FALSE(log_.Contains("cannot render", LogType::Error));
}

TEST_F(FontFallbackTest, MixedDirectionPiecesAreDrawnInReadingOrder) {
    if (auto missing = FirstMissing({kNotoSans, kThai, kArabic, kHebrew}); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    // Noto Sans Hebrew has no digits and Noto Sans Arabic no Latin letters or "?", so these
    // split by font; right-to-left lines read from the right, numbers and Latin words
    // keep their own left-to-right order.
    struct Case {
        const char* font;
        const char* text;
        std::vector<std::string> leftToRight;
    } const cases[] = {
        {kThai.c_str(), "ด่าน 12", {"ด่าน", "12"}},
        {kHebrew.c_str(), "שלב 12", {"12", "שלב"}},
        {kHebrew.c_str(), "12 נפתח", {"נפתח", "12"}},
        {kArabic.c_str(), "تم فتح Kitchen 2?", {"?", "Kitchen", "2", "تم فتح"}},
        {kArabic.c_str(), "<color=red>12</color> المستوى", {"المستوى", "12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FontLibrary::Shared().Register("Default", {c.font});
        Text* text = MakeText(c.text);
        EXPECT_EQ(PiecesLeftToRight(*text), c.leftToRight);
        ExpectEveryGlyphProvided(*text);
        GameObject::Destroy(&text->gameObject());
    }
}

// Each character's direction is its Unicode bidi class: Arabic-Indic digits are a number read
// left to right, an emoji is neutral and goes with the text around it, and a right-to-left mark
// makes a line that opens with a Latin word read from the right.
TEST_F(FontFallbackTest, DirectionsComeFromTheUnicodeBidiClasses) {
    if (auto missing = FirstMissing({kNotoSans, kArabic, kHebrew}); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::string rlm = "\u200F";
    struct Case {
        const char* font;
        std::string text;
        std::vector<std::string> leftToRight;
    } const cases[] = {
        {kArabic.c_str(), "المستوى ١٢", {"١٢", "المستوى"}},
        {kArabic.c_str(), "<color=red>🎉</color> أحسنت", {"أحسنت", "🎉"}},
        {kHebrew.c_str(), rlm + "Kitchen נפתח", {"נפתח", "Kitchen"}},
        {kHebrew.c_str(), "Kitchen נפתח", {"Kitchen", "נפתח"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FontLibrary::Shared().Register("Default", {c.font});
        Text* text = MakeText(c.text);
        // The mark itself draws nothing; whichever piece holds it is left out.
        std::vector<std::string> shown;
        for (std::string piece : PiecesLeftToRight(*text)) {
            for (size_t at; (at = piece.find(rlm)) != std::string::npos;) piece.erase(at, rlm.size());
            if (!piece.empty()) shown.push_back(piece);
        }
        EXPECT_EQ(shown, c.leftToRight);
        GameObject::Destroy(&text->gameObject());
    }
    // Each piece is shaped in its own direction: the digits left to right, the word not.
    FontLibrary::Shared().Register("Default", {kArabic});
    const auto& pieces = MakeText("المستوى ١٢")->LayoutFor(10000).at(0).pieces;
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_FALSE(pieces[0].rightToLeft);
    EXPECT_TRUE(pieces[1].rightToLeft);
}

TEST_F(FontFallbackTest, WrappingKeepsAWordWholeAcrossAFontChange) {
    if (auto missing = FirstMissing({kNotoSans, kThai}); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    FontLibrary::Shared().Register("Default", {kThai});
    // Room for "ด่าน ด่าน" but not for the digits after it, which Noto Sans draws.
    const float room = MakeText("ด่าน ด่าน")->preferredWidth() + 1;
    Text* text = MakeText("ด่าน ด่าน12", room);
    const auto& lines = text->LayoutFor(room);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[1].pieces.size(), 2u);
    EXPECT_EQ(lines[1].pieces[0].run.text + lines[1].pieces[1].run.text, "ด่าน12");
    EXPECT_EQ(lines[1].pieces[1].fallback, 1);
    // Measured with the fonts that draw it (the canvas is at scale 1, the text at size 40).
    auto width = [](TTF_Font* f, const char* s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(f, s, &w, &h);
        return static_cast<float>(w);
    };
    FontLibrary& fonts = FontLibrary::Shared();
    TTF_Font* thai = fonts.Get("Default", 40);
    TTF_SetFontScriptName(thai, "Thai");
    EXPECT_NEAR(lines[1].width,
                width(thai, "ด่าน") + width(fonts.Get("Default", 40, false, false, 1), "12"), 1);
}

TEST_F(FontFallbackTest, ALanguageSwitchLaysTheSameTextOutAgain) {
    if (auto missing = FirstMissing({kNotoSans, kThai}); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    FontLibrary& fonts = FontLibrary::Shared();
    fonts.Register("Default", {kThai}, "Thai");
    fonts.Register("Default", {kNotoSans}, "Russian");
    fonts.SetLanguage("Thai");
    Text* text = MakeText("12");
    RunFrames(1);
    EXPECT_EQ(text->LayoutFor(2000).at(0).pieces.at(0).fallback, 1);  // Noto Sans, after Thai
    const size_t builds = text->textureBuilds();

    fonts.SetLanguage("Russian");
    RunFrames(1);
    EXPECT_EQ(text->LayoutFor(2000).at(0).pieces.at(0).fallback, 0);
    EXPECT_EQ(text->textureBuilds(), builds + 1);
    RunFrames(2);
    EXPECT_EQ(text->textureBuilds(), builds + 1);  // and then kept
}

}  // namespace
}  // namespace engine::testing
