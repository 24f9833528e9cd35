/*
 * Renders real frames on small screens, saves them as PNG, loads them back and compares single
 * pixels with expected colours. This covers what a draw list alone cannot show: blending,
 * flipping, rotation, clipping and the background as they arrive in the image. A test sets up its
 * scene, runs a frame and only then takes the screenshot. Further tests change the screen size
 * between frames, keep a texture beyond its renderer, and repeat a simple scene through a window
 * instead of an offscreen surface.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "engine/platform/Device.h"
#include "engine/render/CanvasDrawable.h"
#include "engine/render/SpriteMask.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

// A small screen: 100 x 200 pixels, 20 pixels per world unit with the default camera.
class HeadlessFrameTest : public testing::RenderTest {
protected:
    // Set in the constructor because the engine reads the size when it is built, which comes
    // later.
    HeadlessFrameTest() {
        screenWidth_ = 100;
        screenHeight_ = 200;
    }

    using Pixels = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;
    Pixels Screenshot() {
        const std::string path = dataDir_.str() + "/shots/frame.png";
        // EXPECT rather than ASSERT, which can be used only in functions returning void. If the
        // save fails, loading fails too and the caller gets null.
        EXPECT_TRUE(engine().renderer().SaveScreenshot(path));
        Pixels loaded(IMG_Load(path.c_str()));
        if (!loaded) return nullptr;
        // RGBA32 fixes the byte order in memory as R, G, B, A on either endianness, which At
        // relies on.
        return Pixels(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    static std::array<int, 3> At(SDL_Surface* s, int x, int y) {
        // Rows are pitch bytes apart, which may be more than width * 4. The surface must be RGBA32
        // and the point inside it; y = 0 is the top row.
        const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
};

// No camera, so it is an overlay, and its rectangle is in screen pixels from the top left.
struct CornerCanvas : ICanvasDrawable {
    const Camera* targetCamera() const override { return nullptr; }
    int drawSortingOrder() const override { return 0; }
    void Draw(DrawList& list) override { list.AddRect({0, 0, 10, 10}, Color::White()); }
};

MATCHER_P(IsColor, rgb, "") {
    for (int i = 0; i < 3; ++i)
        if (std::abs(arg[i] - rgb[i]) > 3) return false;
    return true;
}

TEST_F(HeadlessFrameTest, DrawsTintedBlendedFlippedAndMaskedQuads) {
    Camera* cam = MakeCamera();
    cam->SetBackgroundColor(Color::Blue());
    // Red square over the centre: pixels 40..60 x 90..110.
    MakeSprite("red", WhiteSprite(100, 100), {0, 0}, Color::Red());
    // Half-transparent green over its right half and beyond: 50..70.
    MakeSprite("green", WhiteSprite(100, 100), {0.5f, 0}, Color::Green().WithAlpha(0.5f))->SetSortingOrder(1);
    // Red-left / green-right image, mirrored: green shows on the left (40..60 x 30..50).
    Pixels halves(SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_Rect left{0, 0, 50, 100}, right{50, 0, 50, 100};
    SDL_FillRect(halves.get(), &left, SDL_MapRGBA(halves->format, 255, 0, 0, 255));
    SDL_FillRect(halves.get(), &right, SDL_MapRGBA(halves->format, 0, 255, 0, 255));
    auto halvesTex = Texture::FromSurface(halves.get());
    ASSERT_TRUE(halvesTex);
    MakeSprite("flipped", Sprite::Create(halvesTex), {0, 3}, Color::White())->SetFlipX(true);
    // A big yellow square seen only through a one-unit mask at (0, -3): pixels 40..60 x 150..170.
    auto* masked = MakeSprite("masked", WhiteSprite(200, 200), {0, -3}, Color{1, 1, 0, 1});
    // The sprite spans pixels 30 to 70 across and the mask 40 to 60, so x = 35 can tell clipped
    // from missing.
    masked->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    auto* mask = GameObject::Create("mask");
    mask->transform().SetPosition({0, -3, 0});
    mask->AddComponent<SpriteMask>()->SetSize({1, 1});
    // A magenta diamond (a square turned 45 degrees) centred on pixel (80, 160).
    auto* diamond = MakeSprite("diamond", WhiteSprite(100, 100), {1.5f, -3}, Color{1, 0, 1, 1});
    // The half diagonal is 10 * 1.414, about 14.1 pixels. (80, 150) is 10 from the centre and
    // inside; (71, 151) is 9 + 9 = 18 away along both axes and outside, though an unrotated square
    // would cover it.
    diamond->transform().SetLocalRotation(45);
    CornerCanvas overlay;
    pipeline().AddCanvas(&overlay);

    RunFrames(1);
    // The canvas is a local, so it must leave the pipeline before the test ends. The frame is
    // already drawn and the screenshot still shows it.
    pipeline().RemoveCanvas(&overlay);
    Pixels shot = Screenshot();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->w, 100);
    ASSERT_EQ(shot->h, 200);
    const std::array<int, 3> blue{0, 0, 255}, red{255, 0, 0}, green{0, 255, 0}, yellow{255, 255, 0};
    EXPECT_THAT(At(shot.get(), 5, 195), IsColor(blue));
    EXPECT_THAT(At(shot.get(), 44, 100), IsColor(red));
    EXPECT_THAT(At(shot.get(), 55, 100), IsColor((std::array<int, 3>{128, 128, 0})));  // 50% green over red
    EXPECT_THAT(At(shot.get(), 65, 100), IsColor((std::array<int, 3>{0, 128, 128})));  // 50% green over blue
    EXPECT_THAT(At(shot.get(), 75, 100), IsColor(blue));
    EXPECT_THAT(At(shot.get(), 44, 40), IsColor(green));
    EXPECT_THAT(At(shot.get(), 56, 40), IsColor(red));
    EXPECT_THAT(At(shot.get(), 45, 160), IsColor(yellow));
    EXPECT_THAT(At(shot.get(), 35, 160), IsColor(blue));  // the sprite is there, the mask is not
    EXPECT_THAT(At(shot.get(), 80, 160), IsColor((std::array<int, 3>{255, 0, 255})));
    EXPECT_THAT(At(shot.get(), 80, 150), IsColor((std::array<int, 3>{255, 0, 255})));
    EXPECT_THAT(At(shot.get(), 71, 151), IsColor(blue));  // inside its bounds, outside the diamond
    EXPECT_THAT(At(shot.get(), 3, 3), IsColor((std::array<int, 3>{255, 255, 255})));  // overlay, top-left
}

TEST_F(HeadlessFrameTest, WithoutACameraTheFrameIsBlackAndScreenshotsReportBadPaths) {
    RunFrames(1);
    Pixels shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_THAT(At(shot.get(), 50, 100), IsColor((std::array<int, 3>{0, 0, 0})));
    // No folder can be created under /proc, so this path fails even for a privileged user.
    EXPECT_FALSE(engine().renderer().SaveScreenshot("/proc/no-such-place/shot.png"));
    EXPECT_TRUE(log_.Contains("Screenshot", LogType::Error));
}

TEST_F(HeadlessFrameTest, FramesFollowAScreenSizeChangeAndKeepTheirTextures) {
    Camera* cam = MakeCamera();
    cam->SetBackgroundColor(Color::Blue());
    MakeSprite("red", WhiteSprite(100, 100), {0, 0}, Color::Red());  // one unit square in the centre
    // 80 pixels for 10 units makes the red square 8 pixels wide: x 26 to 34 and y 36 to 44. Hence
    // (30, 40) is red and (30, 30) blue.
    engine().device().SetScreenSize(60, 80);  // now 8 pixels per unit
    RunFrames(1);
    EXPECT_EQ(cam->pixelWidth(), 60);
    Pixels shot = Screenshot();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->w, 60);
    ASSERT_EQ(shot->h, 80);
    EXPECT_THAT(At(shot.get(), 30, 40), IsColor((std::array<int, 3>{255, 0, 0})));
    EXPECT_THAT(At(shot.get(), 30, 30), IsColor((std::array<int, 3>{0, 0, 255})));
    engine().device().SetScreenSize(100, 200);  // back to the offscreen surface itself
    RunFrames(1);
    shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 100);
    EXPECT_THAT(At(shot.get(), 50, 100), IsColor((std::array<int, 3>{255, 0, 0})));
}

TEST_F(HeadlessFrameTest, TexturesKeptPastTheirRendererBecomeEmptyNotDangling) {
    auto tex = Texture::Solid(4, 4, Color::White());
    ASSERT_TRUE(tex);
    EXPECT_NE(tex->sdl(), nullptr);
    // Destroys the renderer while the test still shares ownership of the texture. The SDL handle
    // must become null, whereas the size remains readable.
    engine_.reset();
    EXPECT_EQ(tex->sdl(), nullptr);
    EXPECT_EQ(tex->width(), 4);
    EXPECT_FALSE(Texture::Solid(4, 4, Color::White()));  // no renderer left to make one
    EXPECT_TRUE(log_.Contains("no renderer", LogType::Error));
    EXPECT_FALSE(Texture::Load(dataDir_.str() + "/missing.png"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A window on SDL's dummy video driver, so that no display is needed.
class WindowedFrameTest : public HeadlessFrameTest {
protected:
    void Configure(EngineConfig& config) override {
        HeadlessFrameTest::Configure(config);
        config.headless = false;
        // SDL reads this hint when its video part starts, so it has to be set before the engine is
        // built.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    void TearDown() override {
        HeadlessFrameTest::TearDown();
        // Hints hold for the whole process; without the reset later tests would get the dummy
        // driver too.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
};

TEST_F(WindowedFrameTest, DrawsAndReadsBackTheSameWayAsOffscreen) {
    MakeCamera()->SetBackgroundColor(Color::Blue());
    MakeSprite("red", WhiteSprite(100, 100), {0, 0}, Color::Red());
    // Makes sure the window path is really taken; an offscreen fallback would pass the pixel
    // checks as well.
    ASSERT_FALSE(engine().renderer().headless());
    RunFrames(1);
    Pixels shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_THAT(At(shot.get(), 50, 100), IsColor((std::array<int, 3>{255, 0, 0})));
    EXPECT_THAT(At(shot.get(), 10, 10), IsColor((std::array<int, 3>{0, 0, 255})));
}

}  // namespace
}  // namespace engine
