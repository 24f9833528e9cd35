/*
 * Draws popups with a real renderer and checks the saved PNG rather than the live frame. For each
 * case the popup's scene is opened with its data, frames run, the picture is saved and then read
 * back at two points: one on the card, one near the screen's corner. The popup is closed again
 * before the next case, so the cases share one engine but not one popup.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "menus/PopupController.h"
#include "menus/PopupData.h"
#include "menus/ReceiveItemPopupController.h"
#include "tests/menus/PopupFixture.h"

namespace qm::testing {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Pixels = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Pictures of the popups as a player sees them at 1080 x 1920. They land in
// $QM_SCREENSHOT_DIR when set (to look at), else in the test's data folder.
class PopupScreenshotTest : public PopupTest {
  protected:
    void Configure(engine::EngineConfig& config) override { config.render = true; }
    std::string Shoot(const std::string& name) {
        RunFrames(2);
        const char* dir = std::getenv("QM_SCREENSHOT_DIR");
        // An empty variable counts as unset, so the picture cannot end up in the working directory
        // by accident.
        const std::filesystem::path folder =
            dir && *dir ? std::filesystem::path(dir) : dataDir_.path();
        const std::string path = (folder / (name + ".png")).string();
        EXPECT_TRUE(engine().renderer().SaveScreenshot(path));
        return path;
    }
    static std::array<int, 3> At(const std::string& png, int x, int y) {
        Pixels loaded(IMG_Load(png.c_str()));
        // An unreadable picture gives -1 in each channel, which is far outside the tolerance of 3
        // used for the card colour.
        if (!loaded) return {-1, -1, -1};
        Pixels rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        // Rows lie pitch bytes apart, which may be more than width * 4, and RGBA32 holds R, G, B,
        // A in byte order on any machine.
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
};

TEST_F(PopupScreenshotTest, EachPopupDrawsItsCardOverTheDimmedScreen) {
    struct Case {
        const char* scene;
        PopupData data;
        std::array<int, 3> body;  // the card's body colour, sampled beside the content
    };
    PopupData yesNo(PopupType::YES_NO, "Clear all saved progress?\nThis cannot be undone.");
    Case cases[] = {
        {"Popup",
         PopupData(PopupType::OK, "You have to complete previous levels to unlock this."),
         {250, 242, 224}},
        {"Popup", yesNo, {250, 242, 224}},
        {"LockedStoryPopup",
         PopupData(PopupType::OK, "Complete all stories to unlock"),
         {237, 232, 247}},
        {"ReceiveItemPopup",
         PopupData(PopupType::OK, "Congratulation", "x15", nullptr, nullptr),
         {255, 247, 219}},
    };
    int index = 0;
    for (Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Open<Controller>(c.scene, c.data);
        // Two cases share the scene "Popup"; the index keeps them apart as Popup_0.png and
        // Popup_1.png.
        const std::string png = Shoot(std::string(c.scene) + "_" + std::to_string(index++));
        const auto body = At(png, 120, 1060);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(body[i], c.body[i], 3) << i;
        // Outside the card the screen below shows through the dimming.
        const auto dim = At(png, 20, 20);
        // The limit for blue is 0.4 * 255 * 0.55 = 56.1, plus 10 of slack, so 66.1.
        EXPECT_LT(dim[2], 0.4f * 255 * 0.55f + 10);
        Manager::Close();
        // Stops the whole test on failure, since the next popup would otherwise open over one that
        // is still there.
        ASSERT_TRUE(RunUntilStack(1));
    }
}

}  // namespace
}  // namespace qm::testing
