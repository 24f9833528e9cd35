/*
 * Tests the localisation step through its real output: the database, the settings asset and the
 * packed fonts. The fixture bakes once into a shared folder, and FontFor follows the baked
 * settings to open the font of a language. With these the tests check that texts are complete,
 * that each glyph exists and that complex scripts are shaped. A separate test without the fixture
 * feeds broken string sources to LoadStrings and expects errors that name the row or key.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "tests/support/TempDir.h"
#include "tools/bake/BakeError.h"
#include "tools/bake/Baker.h"
#include "tools/bake/Database.h"
#include "tools/bake/LocalizeStep.h"

namespace bake {
namespace {
namespace fs = std::filesystem;
using engine::testing::TempDir;
using nlohmann::json;

// Decodes UTF-8 into code points, so that glyphs can be looked up one by one. The bounds check in
// the inner loop stops a sequence cut short at the end of the string from reading past it.
std::vector<uint32_t> CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // The mask keeps the payload bits of the lead byte. For C3 A9, extra is 1 and C3 & 1F
        // gives 3; then 3 << 6 | 29 gives E9, which is U+00E9.
        uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        ++i;
        while (extra-- > 0 && i < s.size()) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

// The localisation step baked once for the suite: it copies about 20 MB of fonts.
class LocalizeStepTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The tests only read the folder, so they can
    // share it in any order.
    static void SetUpTestSuite() {
        out_ = std::make_unique<TempDir>();
        BakeConfig config;
        config.out = out_->path();
        std::ostringstream log;
        LocalizeStep(config, log).Run("test");
        ASSERT_EQ(TTF_Init(), 0);
    }
    static void TearDownTestSuite() {
        // Each test holds its fonts in local FontPtr variables, so they are closed by the time
        // SDL_ttf shuts down and the folder is deleted.
        TTF_Quit();
        out_.reset();
    }
    static fs::path Out() { return out_->path(); }

    struct FontCloser {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;
    // The font the settings asset gives a language's texts.
    static FontPtr FontFor(const std::string& languageName) {
        // Looks up the language's font name, then that font's file and face index, and opens it at
        // size 32. The result is null if SDL_ttf can't open the file.
        json settings = json::parse(std::ifstream(Out() / LocalizeStep::kSettings));
        std::string font = settings["languageFonts"][languageName].get<std::string>();
        const json& entry = settings["fontFiles"][font];
        return FontPtr(TTF_OpenFontIndex((Out() / "Fonts" / entry["file"].get<std::string>()).c_str(), 32,
                                         entry["face"].get<int>()));
    }
    // Static because the suite setup has no fixture object to store it in; inline lets the
    // definition stand inside the class.
    static inline std::unique_ptr<TempDir> out_;
};

// The order matters: the glyph test uses one index both here and in a row's texts, so a swapped
// pair would check texts against the wrong font.
const char* const kLanguageNames[] = {"English", "Vietnamese", "Arabic", "Chinese_Simplified", "Chinese_Traditional",
                                      "French", "German", "Hebrew", "Indonesian", "Italian", "Japanese", "Korean",
                                      "Malay", "Portuguese", "Russian", "Spanish", "Thai", "Turkish"};

TEST_F(LocalizeStepTest, EveryKeyHasAllEighteenLanguages) {
    EXPECT_EQ(LocalizeStep::Verify(Out()), std::vector<std::string>{});
    auto source = LocalizeStep::LoadStrings(BakeConfig{}.assets / LocalizeStep::kStringsFile);
    Database db(Out() / LocalizeStep::kDatabase, true);
    auto count = db.Prepare("SELECT count(*) FROM LocalizeData");
    ASSERT_TRUE(db.Step(count.get()));
    // Equal counts show that no source row was lost or added on the way into the database.
    EXPECT_EQ(sqlite3_column_int(count.get(), 0), static_cast<int>(source.size()));
    // Columns by name, as the game addresses them, and no empty cell.
    for (const char* column : LocalizeStep::Columns()) {
        // A column name can't be bound as a parameter, so it is joined into the statement.
        // Coalesce turns NULL into an empty string, so both kinds of empty cell are counted.
        auto empty = db.Prepare(std::string("SELECT count(*) FROM LocalizeData WHERE coalesce(") + column + ", '') = ''");
        ASSERT_TRUE(db.Step(empty.get()));
        EXPECT_EQ(sqlite3_column_int(empty.get(), 0), 0) << column;
    }
    for (const char* key : {"Level {0}", "Complete", "{0} unlocked", "You got {0} free hint", "Complete all stories to unlock",
                            "You have to complete previous levels to unlock this.", "Thank you for your feedback!",
                            "Drag the picture to look around."}) {
        auto find = db.Prepare("SELECT english FROM LocalizeData WHERE key = ?");
        // Parameters count from 1. SQLITE_TRANSIENT makes SQLite take its own copy of the text,
        // and -1 means it reads up to the terminating zero.
        sqlite3_bind_text(find.get(), 1, key, -1, SQLITE_TRANSIENT);
        ASSERT_TRUE(db.Step(find.get())) << key;
        // For these keys the English text is the key itself, placeholders included.
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(find.get(), 0)), key);
    }
}

TEST_F(LocalizeStepTest, EveryTextHasEveryGlyphInItsLanguagesFont) {
    auto rows = LocalizeStep::LoadStrings(BakeConfig{}.assets / LocalizeStep::kStringsFile);
    // Matches a number in braces: "Level {0}" is checked as "Level ", so the braces themselves
    // need no glyph.
    const std::regex placeholder(R"(\{\d+\})");
    for (size_t l = 0; l < LocalizeStep::kLanguages; ++l) {
        SCOPED_TRACE(kLanguageNames[l]);
        FontPtr font = FontFor(kLanguageNames[l]);
        ASSERT_TRUE(font);
        for (auto& row : rows) {
            // Placeholders become numbers or names at run time; the numbers are checked below.
            const std::string shown = std::regex_replace(row.texts[l], placeholder, "");
            for (uint32_t cp : CodePoints(shown))
                EXPECT_TRUE(TTF_GlyphIsProvided32(font.get(), cp)) << row.key << ": U+" << std::hex << cp;
        }
        if (std::string(kLanguageNames[l]) == "Thai") continue;  // Noto Sans Thai has Thai digits only
        for (uint32_t digit = '0'; digit <= '9'; ++digit) EXPECT_TRUE(TTF_GlyphIsProvided32(font.get(), digit));
    }
}

TEST_F(LocalizeStepTest, RightToLeftAndThaiTextsAreShaped) {
    struct Case {
        const char* language;
        const char* script;
        TTF_Direction direction;
        const char* text;
    } cases[] = {
        {"Arabic", "Arab", TTF_DIRECTION_RTL, "شكرًا على ملاحظاتك!"},
        {"Hebrew", "Hebr", TTF_DIRECTION_RTL, "תודה על המשוב!"},
        {"Thai", "Thai", TTF_DIRECTION_LTR, "ขอบคุณสำหรับความคิดเห็น"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        FontPtr font = FontFor(c.language);
        ASSERT_TRUE(font);
        // Direction and script must be set before rendering, as they steer the shaping. Both calls
        // return nonzero when SDL_ttf was built without HarfBuzz, so the test stops here in that
        // case.
        ASSERT_EQ(TTF_SetFontDirection(font.get(), c.direction), 0);
        ASSERT_EQ(TTF_SetFontScriptName(font.get(), c.script), 0);
        for (uint32_t cp : CodePoints(c.text)) EXPECT_TRUE(TTF_GlyphIsProvided32(font.get(), cp)) << std::hex << cp;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font.get(), c.text, SDL_Color{255, 255, 255, 255});
        ASSERT_NE(surface, nullptr) << TTF_GetError();
        EXPECT_GT(surface->w, 0);
        // The caller owns the rendered surface and has to free it.
        SDL_FreeSurface(surface);
    }
    // Shaping, not just glyphs: Thai marks stack on their letter, Arabic letters join.
    auto width = [](TTF_Font* f, const char* s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(f, s, &w, &h);
        return w;
    };
    FontPtr thai = FontFor("Thai");
    TTF_SetFontScriptName(thai.get(), "Thai");
    // The text is one consonant with two marks above it. If the marks took their own space the
    // width would pass the limit of 5/4 of the bare letter: a letter 20 px wide allows less than
    // 25.
    EXPECT_LT(width(thai.get(), "ที่"), width(thai.get(), "ท") * 5 / 4);
    FontPtr arabic = FontFor("Arabic");
    TTF_SetFontDirection(arabic.get(), TTF_DIRECTION_RTL);
    TTF_SetFontScriptName(arabic.get(), "Arab");
    // Joined forms are narrower than the isolated letter, so four in a row must take less than
    // four times its width.
    EXPECT_LT(width(arabic.get(), "بببب"), 4 * width(arabic.get(), "ب"));
}

TEST(LocalizeStringsTest, BrokenSourcesNameTheirRow) {
    TempDir dir;
    json good = {{"key", "OK"}};
    // Fills each language column, so the row is complete and each variant below lacks exactly one
    // thing.
    for (const char* c : LocalizeStep::Columns()) good[c] = "ok";
    json noThai = good, emptyKorean = good, noKey = good;
    noThai.erase("thai");
    emptyKorean["korean"] = "";
    noKey.erase("key");
    struct Case {
        json rows;
        const char* message;
    } cases[] = {
        {json::array({noThai}), "key \"OK\" has no thai text"},
        {json::array({emptyKorean}), "key \"OK\" has no korean text"},
        {json::array({good, good}), "key \"OK\" used twice"},
        {json::array({good, noKey}), "row 2 has no key"},
    };
    for (const Case& c : cases) {
        fs::path file = dir.path() / "strings.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // LoadStrings opens the file.
        std::ofstream(file) << json{{"rows", c.rows}}.dump();
        try {
            LocalizeStep::LoadStrings(file);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const BakeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace bake
