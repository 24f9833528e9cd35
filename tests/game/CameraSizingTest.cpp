/*
 * Checks how the camera size follows the screen size and how two bound checks limit where things
 * may move. The helper sets up a screen, a camera and an adapter and runs Adapt(); the tests then
 * read the visible width, height and edges in world units. The strip check corrects a proposed
 * position, while the background check accepts or refuses it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "game/CameraResolutionAdaptDevices.h"
#include "game/CheckCameraBoundRect.h"
#include "tests/support/HeadlessTest.h"

namespace qm {
namespace {

class CameraSizingTest : public engine::testing::HeadlessTest {
protected:
    // The screen size and both flags are set before Adapt(), which works from them. Each call
    // changes the one shared device, so values from an earlier adapter should be read before the
    // next is made.
    CameraResolutionAdaptDevices* Adapter(int w, int h, bool fixedWidth, bool fixedHeight, float size = 9.6f) {
        engine::Device::Current()->SetScreenSize(w, h);
        auto* object = engine::GameObject::Create("Camera");
        auto* camera = object->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(size);
        auto* adapter = object->AddComponent<CameraResolutionAdaptDevices>();
        adapter->cam = camera;
        adapter->fixedWidth = fixedWidth;
        adapter->fixedHeight = fixedHeight;
        adapter->Adapt();
        return adapter;
    }
};

TEST_F(CameraSizingTest, AFixedWidthShowsTheStandardWidthOnEveryScreen) {
    struct Case {
        int w, h;
    };
    // For 1536 x 2048 the width gives 1536 / 10.8 = 142.2 pixels per unit, so the view is 14.4
    // units high and the camera size, half of that, is 7.2.
    for (const Case& c : {Case{1080, 1920}, Case{1080, 2400}, Case{1536, 2048}, Case{720, 1280}}) {
        auto* a = Adapter(c.w, c.h, true, false);
        EXPECT_FLOAT_EQ(a->WidthScreen(), 10.8f) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(a->PixelPerUnitWorld(), c.w / 10.8f);
        EXPECT_NEAR(a->cam->orthographicSize(), c.h / (c.w / 10.8f) / 2, 1e-4f);
    }
}

TEST_F(CameraSizingTest, AFixedHeightReadsAnOddHeightLikeTheEvenOneAndWinsOverAFixedWidth) {
    // Stored as a number because the next call changes the screen: 2340 / 19.2 = 121.875 pixels
    // per unit. The odd height of 2341 must give the same.
    const float even = Adapter(1080, 2340, false, true)->PixelPerUnitWorld();
    auto* odd = Adapter(1080, 2341, true, true);
    EXPECT_FLOAT_EQ(odd->PixelPerUnitWorld(), even);
    // With both flags set, Adapt() clears the one for the width on the adapter itself.
    EXPECT_FALSE(odd->fixedWidth);
    EXPECT_TRUE(log_.Contains("The screen is only fixed by 1 dimension, hight will be taken by default"));
    EXPECT_FLOAT_EQ(odd->HightScreen(), 19.2f);
    EXPECT_FLOAT_EQ(odd->WidthScreen(), 1080 / even);
}

TEST_F(CameraSizingTest, LeftAndRightViewsMoveTheCamera) {
    auto* a = Adapter(1080, 1920, true, false);
    a->SetLeftView(2);
    EXPECT_FLOAT_EQ(a->LeftView(), 2);
    // The view is 10.8 wide, so a left edge at 2 puts the right one at 12.8. A right edge at 0
    // then puts the centre at -5.4.
    EXPECT_FLOAT_EQ(a->RightView(), 12.8f);
    a->SetRightView(0);
    EXPECT_FLOAT_EQ(a->cam->transform().position().x, -5.4f);
}

TEST_F(CameraSizingTest, TheStripBoundKeepsTheCameraOverTheStrip) {
    auto* a = Adapter(1080, 1920, true, false);
    auto* check = a->gameObject().AddComponent<CheckCameraBoundRect>();
    check->widthRect = 30;
    // The strip runs from -5 to 25. With half a view of 5.4 kept inside at both ends, the camera
    // centre may go from 0.4 to 19.6.
    check->Attach(*a, -5, nullptr);
    EXPECT_FLOAT_EQ(a->LeftView(), -5);
    struct Case {
        float proposed, allowed;
    };
    for (const Case& c : {Case{-100, 0.4f}, Case{10, 10}, Case{100, 19.6f}}) {
        engine::Vec3 allowed;
        // True even for positions far outside: they are moved to the nearest allowed x, and y and
        // z pass through unchanged.
        EXPECT_TRUE(check->IsValid({c.proposed, 3, -10}, allowed));
        EXPECT_NEAR(allowed.x, c.allowed, 1e-4f) << c.proposed;
        EXPECT_EQ(allowed.y, 3);
        EXPECT_EQ(allowed.z, -10);
    }
}

TEST_F(CameraSizingTest, TheBackgroundBoundRefusesMovesThatUncoverTheView) {
    auto* check = engine::GameObject::Create("Background")->AddComponent<CheckSpriteDragBoundCanvas>();
    check->Setup(-5, 5, 20);
    struct Case {
        float x;
        bool valid;
    };
    // The limits themselves are still valid, and a tenth beyond them is refused. Here the answer
    // is the return value, and the allowed position is not looked at.
    for (const Case& c : {Case{0, true}, Case{5, true}, Case{5.1f, false}, Case{-5, true}, Case{-5.1f, false}}) {
        engine::Vec3 allowed;
        EXPECT_EQ(check->IsValid({c.x, 0, 0}, allowed), c.valid) << c.x;
    }
}

}  // namespace
}  // namespace qm
