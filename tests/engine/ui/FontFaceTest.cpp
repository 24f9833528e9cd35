/*
 * Checks that a font name leads to the right face of a collection file for the current language,
 * and that a face index the file lacks still yields a usable font. Both tests work on the shared
 * FontLibrary, so it is reset after each.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "tests/support/CjkFaces.h"
#include "tests/support/HeadlessTest.h"

namespace engine::testing {
namespace {

const std::string kCjk = kCjkCollection;

class FontFaceTest : public HeadlessTest {
  protected:
    // The library outlives a single test: without the reset, registrations and the language would
    // carry over to the next one.
    void TearDown() override {
        HeadlessTest::TearDown();
        FontLibrary::ResetShared();
    }
};

TEST_F(FontFaceTest, EachLanguageOpensItsOwnFaceOfACollection) {
    if (!std::filesystem::is_regular_file(kCjk)) GTEST_SKIP() << kCjk << " is not installed";
    FontLibrary& fonts = FontLibrary::Shared();
    for (const CjkFace& c : kCjkFaces) fonts.Register("Default", {kCjk, c.face}, c.language);
    for (const CjkFace& c : kCjkFaces) {
        SCOPED_TRACE(c.language);
        fonts.SetLanguage(c.language);
        EXPECT_EQ(fonts.Locate("Default"), (FontFace{kCjk, c.face}));
        TTF_Font* font = fonts.Get("Default", 32);
        ASSERT_NE(font, nullptr);
        // Locate only reports the registered index; the family name shows that the opened font
        // really is that face.
        EXPECT_STREQ(TTF_FontFaceFamilyName(font), c.family);
    }
}

TEST_F(FontFaceTest, AFaceTheFileDoesNotHaveIsLoggedAndTheSystemFontDraws) {
    const std::string system = FontLibrary::SystemFallback();
    if (system.empty()) GTEST_SKIP() << "no system font";
    FontLibrary& fonts = FontLibrary::Shared();
    fonts.Register("Odd", {system, 7});
    // Three sizes mean three separate requests for the missing face, which is what makes the count
    // of one below meaningful.
    for (int i = 0; i < 3; ++i) ASSERT_NE(fonts.Get("Odd", 20 + i), nullptr);
    int errors = 0;
    for (const auto& m : log_.Messages(LogType::Error))
        errors += m.find("face 7") != std::string::npos;
    EXPECT_EQ(errors, 1);  // once, not per size

    auto* text = GameObject::Create("Label")->AddComponent<Text>();
    text->SetFont("Odd");
    text->SetText("still shown 12");
    EXPECT_GT(text->preferredWidth(), 0);
}

}  // namespace
}  // namespace engine::testing
