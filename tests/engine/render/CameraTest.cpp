/*
 * Checks the orthographic camera's conversions between screen, world and pixel coordinates, and
 * which cameras are listed and chosen as main. Screen coordinates have y up with the origin at the
 * bottom left, while WorldToPixel gives y down from the top left. The orthographic size is half
 * the view's height in world units, and the width follows from the screen's aspect ratio.
 */
#include <gtest/gtest.h>

#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

using testing::RenderTest;

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(RenderTest, CameraMapsScreenCornersAndCentreOnAPortraitScreen) {
    Camera* cam = MakeCamera({2, 3}, 5);
    EXPECT_EQ(cam->pixelWidth(), 1080);
    EXPECT_EQ(cam->pixelHeight(), 1920);
    const float halfWidth = 5.f * 1080 / 1920;  // 2.8125
    struct Case {
        Vec3 screen;
        Vec3 world;
    } cases[] = {
        {{540, 960, 10}, {2, 3, 0}},
        {{0, 0, 10}, {2 - halfWidth, -2, 0}},
        {{1080, 1920, 10}, {2 + halfWidth, 8, 0}},
        {{1080, 0, 0}, {2 + halfWidth, -2, -10}},  // z is the distance in front of the camera
        {{540, 1920 * 0.75f, 10}, {2, 5.5f, 0}},   // y up: higher on screen is higher in the world
    };
    // Both directions are checked on each case. With size 5 a unit is 1920 / 10 = 192 pixels, so y
    // = 1440 is 480 pixels above the centre: 2.5 units, and 3 + 2.5 = 5.5.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "," << c.screen.y);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    }
    const Rect view = cam->viewBounds();
    EXPECT_NEAR(view.x, 2 - halfWidth, 1e-4f);
    EXPECT_NEAR(view.height, 10, 1e-4f);
}

TEST_F(RenderTest, CameraRoundTripsAndConvertsToTopLeftPixels) {
    Camera* cam = MakeCamera({-1.5f, 0.25f}, 7.5f);
    // The last point lies off the screen: conversions extend past the edges and are not clamped.
    for (Vec3 p : {Vec3{0, 0, 10}, Vec3{13.5f, 1777, 10}, Vec3{1079, 1, 10}, Vec3{-50, 2500, 10}})
        ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(p)), p, 1e-2f);
    // The top of the view is SDL row 0; the bottom is the last row.
    const Rect v = cam->viewBounds();
    // The world rectangle's y is its bottom edge, so the top is y + height.
    const Vec2 topLeft = cam->WorldToPixel({v.x, v.y + v.height});
    const Vec2 bottomRight = cam->WorldToPixel({v.x + v.width, v.y});
    EXPECT_NEAR(topLeft.x, 0, 1e-2f);
    EXPECT_NEAR(topLeft.y, 0, 1e-2f);
    EXPECT_NEAR(bottomRight.x, 1080, 1e-2f);
    EXPECT_NEAR(bottomRight.y, 1920, 1e-2f);
}

TEST_F(RenderTest, CameraRejectsANonPositiveSizeAndListsActiveCamerasByDepth) {
    Camera* a = MakeCamera({}, 5, "a");
    Camera* b = MakeCamera({}, 5, "b");
    Camera* c = MakeCamera({}, 5, "c");
    a->SetDepth(2);
    b->SetDepth(-1);
    c->gameObject().SetActive(false);
    // A size of zero is refused with an error and the old size of 5 stays.
    a->SetOrthographicSize(0);
    EXPECT_FLOAT_EQ(a->orthographicSize(), 5);
    EXPECT_TRUE(log_.Contains("orthographic size", LogType::Error));
    // Lowest depth first: b at -1, then a at 2; c is inactive and left out.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{b, a}));
    // Without a tagged camera main() gives the first in depth order; the MainCamera tag then
    // overrides depth.
    EXPECT_EQ(Camera::main(), b);
    a->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
}

}  // namespace
}  // namespace engine
