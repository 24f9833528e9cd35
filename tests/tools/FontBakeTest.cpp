/*
 * Checks that each language in kCjkFaces is mapped by the settings to the right face of the right
 * font file. The settings lead from language to font name to file and face index, and SDL_ttf then
 * opens that face from the installed source to read its family name. Fonts are opened between
 * TTF_Init and TTF_Quit.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/CjkFaces.h"
#include "tools/bake/LocalizeStep.h"

namespace bake {
namespace {
using nlohmann::json;

TEST(FontBakeTest, TheSettingsGiveEachCjkLanguageItsRegionalFace) {
    ASSERT_EQ(TTF_Init(), 0);
    const json settings = LocalizeStep::Settings();
    for (const auto& [language, face, family] : engine::testing::kCjkFaces) {
        SCOPED_TRACE(language);
        const std::string font = settings["languageFonts"][language].get<std::string>();
        const json& entry = settings["fontFiles"][font];
        // The packed file is a copy of the package's: open the source the step copies.
        std::filesystem::path source;
        for (const auto& f : LocalizeStep::Fonts())
            if (f.file == entry["file"].get<std::string>()) source = f.source;
        // GTEST_SKIP returns from the whole test, so one absent font package also ends the checks
        // for the languages after it.
        if (!std::filesystem::is_regular_file(source))
            GTEST_SKIP() << source << " is not installed";
        // The index picks one face from a file that can hold several. The pointer closes the font
        // at the end of each round, before TTF_Quit.
        std::unique_ptr<TTF_Font, void (*)(TTF_Font*)> opened(
            TTF_OpenFontIndex(source.c_str(), 24, entry["face"].get<int>()), TTF_CloseFont);
        EXPECT_EQ(entry["face"], face);
        ASSERT_TRUE(opened) << TTF_GetError();
        EXPECT_STREQ(TTF_FontFaceFamilyName(opened.get()), family);
        // Titles use the same regional face.
        for (const json& preset : settings["stylePresets"]) {
            if (preset["language"] == language) {
                EXPECT_EQ(preset["fontMaterial"]["font"], font);
            }
        }
    }
    EXPECT_EQ(settings["fallbackFonts"], json::array({"NotoSans", "DejaVuSans"}));
    TTF_Quit();
}

}  // namespace
}  // namespace bake
