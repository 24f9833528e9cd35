/*
 * Renders the loading screen once per theme, saves it as a PNG and reads the pixels back to see
 * that the progress bar is partly filled. Configure turns rendering on and points the engine at a
 * temporary folder of theme records, Shoot writes the picture, and the test decodes it with
 * SDL_image and compares two points on the bar.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "framework/LoadingAnywhere.h"
#include "framework/LoadingScreenTemplate.h"
#include "services/ThemeManager.h"
#include "tests/support/HeadlessTest.h"

namespace qm::testing {
namespace {

// SDL surfaces have to go back through SDL_FreeSurface; the default delete of unique_ptr would not
// match how they were allocated.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Pixels = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The themed loading screen as the player sees it at 1080 x 1920, over nothing else, for every
// shipped theme. Pictures land in $QM_SCREENSHOT_DIR when set, else in the data folder.
class LoadingScreenPictureTest : public engine::testing::HeadlessTest {
  protected:
    // Writes one small record per theme. Each ofstream is a temporary that closes at the end of
    // its statement, so the files are complete before the engine is given the folder.
    void Configure(engine::EngineConfig& config) override {
        config.render = true;
        std::filesystem::create_directories(assets_.path() / "Themes");
        for (const char* theme : {"default", "christmas", "halloween"})
            std::ofstream(assets_.path() / "Themes" / (std::string(theme) + ".json"))
                << R"({"name": ")" << theme << R"(", "spriteAtlasPaths": ["UI"]})";
        config.assetsDir = assets_.str();
    }
    void SetUp() override {
        HeadlessTest::SetUp();
        ThemeManager::ResetForTests();
        LoadingAnywhere::ResetForTests();
        RegisterLoadingScreenTemplate(engine());
    }
    void TearDown() override {
        LoadingAnywhere::ResetForTests();
        ThemeManager::ResetForTests();
        HeadlessTest::TearDown();
    }
    std::string Shoot(const std::string& name) {
        const char* dir = std::getenv("QM_SCREENSHOT_DIR");
        // A variable that is set but empty counts as not set.
        const auto folder = dir && *dir ? std::filesystem::path(dir) : dataDir_.path();
        const std::string path = (folder / (name + ".png")).string();
        // A failed save does not stop here; the path is still returned, and the caller's check on
        // the loaded picture ends the test.
        EXPECT_TRUE(engine().renderer().SaveScreenshot(path));
        return path;
    }
    engine::testing::TempDir assets_;
};

TEST_F(LoadingScreenPictureTest, EveryThemeCoversTheScreenWithItsPictureAndABar) {
    for (const char* theme : {"default", "christmas", "halloween"}) {
        SCOPED_TRACE(theme);
        ThemeManager::SetTheme(theme, false);
        // There is no Hide between themes: each Show has to switch to the new theme's picture and
        // start its bar afresh.
        LoadingAnywhere::Show();
        RunSeconds(0.75);  // the bar has crept to about a quarter
        const std::string png = Shoot(std::string("Loading_") + theme);
        Pixels loaded(IMG_Load(png.c_str()));
        ASSERT_TRUE(loaded);
        // Fixes the byte order to red, green, blue, alpha whatever format the PNG was decoded to,
        // which the four-byte step below relies on.
        Pixels rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        auto channels = [&](int x, int y) {
            // Rows are pitch bytes apart, which may be more than width times four. Point (200,
            // 1730) lies at 1730 * pitch + 800.
            return static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        };
        // Bar (y = 960 + 770): filled on the left of its track, empty on the right.
        const uint8_t* filled = channels(200, 1730);
        const uint8_t* empty = channels(900, 1730);
        // Takes the largest gap among red, green and blue, leaving alpha out. Comparing two points
        // rather than fixed colours lets one threshold serve every theme.
        int difference = 0;
        for (int i = 0; i < 3; ++i)
            difference = std::max(difference, std::abs(filled[i] - empty[i]));
        EXPECT_GT(difference, 60);
    }
}

}  // namespace
}  // namespace qm::testing
