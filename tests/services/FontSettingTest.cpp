/*
 * Checks which font file, and which face inside it, each language ends up with. The first test
 * packs real Noto fonts and a settings asset, switches languages and asks the opened fonts for
 * their family names. The second feeds single entries to the settings parser and looks at the
 * parsed values and the log, then registers settings in a font library. The parts that need system
 * fonts are skipped where these are not installed.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "services/LocalizationTool/LT_Setting.h"
#include "tests/services/LocalizationFixture.h"
#include "tests/support/CjkFaces.h"

namespace qm::localization::testing {
namespace {

using engine::LogType;
using nlohmann::json;
namespace fs = std::filesystem;

const fs::path kNoto = "/usr/share/fonts/truetype/noto";
const fs::path kCjk = engine::testing::kCjkCollection;

// The packed fonts are links to the system's files; the settings asset is written in the
// form the content bake gives it.
class FontSettingTest : public LocalizationTest {
  protected:
    // The shared font library lives as long as the process; without the reset, fonts registered
    // from this test's temporary folder would still be known to the next test.
    void TearDown() override {
        LocalizationTest::TearDown();
        engine::FontLibrary::ResetShared();
    }

    // False (the test skips) when a system font is missing.
    bool PackFonts(const json& settings) {
        fs::create_directories(package_.path() / "Fonts");
        for (const fs::path& source :
             {kNoto / "NotoSans-Regular.ttf", kNoto / "NotoSansThai-Regular.ttf", kCjk}) {
            // Returns before the settings asset is written, so a skipped test leaves no asset that
            // names absent fonts.
            if (!fs::is_regular_file(source)) return false;
            // The link keeps the source's file name, because the settings refer to fonts by that
            // name.
            fs::create_symlink(source, package_.path() / "Fonts" / source.filename());
        }
        std::ofstream(package_.path() / (std::string(LT_Setting::kResourcePath) + ".json"))
            << settings.dump();
        return true;
    }
};

TEST_F(FontSettingTest, EachCjkLanguageDrawsWithItsRegionalFaceAndThaiDigitsWithTheFallback) {
    // The four CJK entries share one collection file and differ in the face index alone. A wrong
    // index still opens a font, only with another region's letter shapes, so the test below
    // compares family names and not just success.
    const json settings = {
        {"fontFiles",
         {{"NotoSans", {{"file", "NotoSans-Regular.ttf"}, {"face", 0}}},
          {"NotoSansThai", {{"file", "NotoSansThai-Regular.ttf"}, {"face", 0}}},
          {"NotoSansCJKJP", {{"file", "NotoSansCJK-Regular.ttc"}, {"face", 0}}},
          {"NotoSansCJKKR", {{"file", "NotoSansCJK-Regular.ttc"}, {"face", 1}}},
          {"NotoSansCJKSC", {{"file", "NotoSansCJK-Regular.ttc"}, {"face", 2}}},
          {"NotoSansCJKTC", {{"file", "NotoSansCJK-Regular.ttc"}, {"face", 3}}}}},
        {"languageFonts",
         {{"Japanese", "NotoSansCJKJP"},
          {"Korean", "NotoSansCJKKR"},
          {"Chinese_Simplified", "NotoSansCJKSC"},
          {"Chinese_Traditional", "NotoSansCJKTC"},
          {"Thai", "NotoSansThai"}}},
        {"japaneseFont", "NotoSansCJKJP"},
        {"koreanFont", "NotoSansCJKKR"},
        {"chineseSimplifiedFont", "NotoSansCJKSC"},
        {"chineseTraditionalFont", "NotoSansCJKTC"},
        {"fallbackFonts", {"NotoSans"}},
    };
    if (!PackFonts(settings)) GTEST_SKIP() << "the Noto fonts are not installed";
    auto& fonts = engine::FontLibrary::Shared();
    for (const auto& [language, face, family] : engine::testing::kCjkFaces) {
        SCOPED_TRACE(language);
        // ApplyFontLanguage takes no argument and works from the current language, so the language
        // has to be set first.
        LocalizationController::SetLanguage(language);
        LocalizationController::ApplyFontLanguage();
        // The default font of every text, and the one the localising components pick.
        TTF_Font* byDefault = fonts.Get("Default", 32);
        TTF_Font* picked =
            fonts.Get(LT_Setting::Instance().GetFontTMPCurrentLanguage().value_or(""), 32);
        // Stops here if either font did not open, as the family names below are read from both.
        ASSERT_TRUE(byDefault && picked);
        EXPECT_EQ(fonts.Locate("Default").index, face);
        EXPECT_STREQ(TTF_FontFaceFamilyName(byDefault), family);
        EXPECT_STREQ(TTF_FontFaceFamilyName(picked), family);
    }

    LocalizationController::SetLanguage("Thai");
    LocalizationController::ApplyFontLanguage();
    auto* text = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    text->SetText("ด่าน 12");
    const auto& pieces = text->LayoutFor(10000).at(0).pieces;
    // The label is cut where the font changes: the Thai word is one piece, and "12", which the
    // Thai font cannot draw, is the other.
    ASSERT_EQ(pieces.size(), 2u);
    // The piece carries the number of the fallback it was laid out with; passing that number on
    // opens the font that draws the digits.
    TTF_Font* digits = fonts.Get("Default", 32, false, false, pieces[1].fallback);
    EXPECT_EQ(pieces[1].run.text, "12");
    EXPECT_STREQ(TTF_FontFaceFamilyName(digits), "Noto Sans");
    EXPECT_FALSE(log_.Contains("LT_Setting", LogType::Error));
}

TEST_F(FontSettingTest, FontEntriesReadOldAndNewFormsAndRefuseBadFaces) {
    struct Case {
        json entry;
        engine::FontFace expected;
        const char* error;  // nullptr: none
    } const cases[] = {
        {"Old.ttc", {"Old.ttc", 0}, nullptr},  // assets written before faces were named
        {{{"file", "New.ttc"}, {"face", 2}}, {"New.ttc", 2}, nullptr},
        {{{"file", "New.ttc"}}, {"New.ttc", 0}, nullptr},
        {{{"file", "New.ttc"}, {"face", -1}}, {"New.ttc", 0}, "bad face index -1"},
        {{{"file", "New.ttc"}, {"face", "2"}}, {"New.ttc", 0}, "bad face index \"2\""},
        {{{"face", 2}}, {"NotoSans-Regular.ttf", 0}, "has no file"},  // the built-in entry stays
        {42, {"NotoSans-Regular.ttf", 0}, "has no file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.dump());
        // Each case must log its own message, and a case without an error must not fail on one
        // left by the case before.
        log_.Clear();
        LT_Setting s = LT_Setting::FromJson({{"fontFiles", {{"NotoSans", c.entry}}}});
        // A bad index costs just the index: the file is kept and face 0 is used. The text "2" is
        // refused too, not converted. Without a file the entry is dropped as a whole, so {"face":
        // 2} leaves the built-in font with face 0.
        EXPECT_EQ(s.fontFiles.at("NotoSans"), c.expected);
        if (c.error) {
            EXPECT_TRUE(log_.Contains(c.error, LogType::Error));
        } else {
            EXPECT_FALSE(log_.Contains("LT_Setting", LogType::Error));
        }
    }

    // An old asset naming the whole collection for Korean opens its first face, as it did.
    if (!PackFonts(json::object())) GTEST_SKIP() << "the Noto fonts are not installed";
    LT_Setting old =
        LT_Setting::FromJson({{"fontFiles", {{"NotoSansCJK", "NotoSansCJK-Regular.ttc"}}},
                              {"languageFonts", {{"Korean", "NotoSansCJK"}}}});
    // A library of its own, so that these registrations do not touch the shared one.
    engine::FontLibrary fonts;
    old.RegisterFonts(fonts);
    fonts.SetLanguage("Korean");
    EXPECT_EQ(fonts.Locate("Default"),
              (engine::FontFace{package_.str() + "/Fonts/NotoSansCJK-Regular.ttc", 0}));
    // A key missing from the asset keeps its default, so old assets without fallbacks still get
    // them.
    EXPECT_EQ(old.fallbackFonts, LT_Setting::Defaults().fallbackFonts);

    LT_Setting unknown = LT_Setting::FromJson({{"fallbackFonts", {"NotoSans", "NoSuchFont"}}});
    unknown.RegisterFonts(fonts);
    // The library is used a second time: the new list replaces the one registered before, and the
    // name without a file is left out while the good one stays.
    EXPECT_EQ(fonts.fallbacks(), std::vector<std::string>{"NotoSans"});
    EXPECT_TRUE(log_.Contains("fallback font 'NoSuchFont' has no file", LogType::Error));
}

}  // namespace
}  // namespace qm::localization::testing
