/*
 * These tests run a hidden-object picture and its camera through placement, clicks, dragging,
 * pinching and zooming, and check the resulting geometry. Sizes follow one scale, 100 pixels to a
 * world unit, so a 1080 x 1920 sprite covers 10.8 x 19.2 units. The camera's orthographic size is
 * half the view's height, and half its width is that size times the screen's aspect. Some cases
 * call the bound or the setup directly, while others open a stage through the play fixture and
 * send pointer events. Time moves only when a test runs frames, so input has to be followed by at
 * least one frame before its effect is checked.
 */
#include <gtest/gtest.h>

#include "data/PictureData.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/CameraDragBound.h"
#include "game/CameraScreenResolution.h"
#include "game/CameraZoom.h"
#include "game/FindHiddenObjectRuler.h"
#include "game/HiddenObject.h"
#include "game/PictureBound.h"
#include "game/SpriteRectBoundPositionChecker.h"
#include "game/StagePictureSetup.h"
#include "tests/game/PlayFixture.h"

namespace qm::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

// The texture is null because these tests read only the sprite's size; w and h are pixels.
std::shared_ptr<const engine::Sprite> BlankSprite(float w, float h) {
    return engine::Sprite::Create(nullptr, {0, 0, w, h});
}

// With the default argument both objects are called "lamp", which provokes the duplicate case;
// pass another name to get two distinct objects. The second object keeps the default position and
// scale, so a test can tell which of the two was kept.
PictureData TwoObjects(const std::string& duplicate = "lamp") {
    PictureData data;
    data.story_id = 1;
    data.order_in_story = 1;
    data.picture_name = "wide";
    HiddenObjectData a;
    a.sprite_name = "lamp";
    a.x = 2;
    a.y = -1;
    a.scale_x = 1.5f;
    HiddenObjectData b;
    b.sprite_name = duplicate;
    data.hiddenObjects = {a, b};
    return data;
}

using PictureStageTest = PlayTest;

// The root's height scales with the picture's width relative to 1080: 1.5 becomes 1.5 * 2160 /
// 1080 = 3 on the wide picture, and -2 becomes -1 on the 540 wide one. The picture's height plays
// no part in it.
TEST_F(PictureStageTest, PictureHitBoxAndRootOffsetFollowThePictureWidth) {
    struct Case {
        float width, height, rootY;
        Vec2 hitbox;
        float expectedRootY;
    };
    for (const Case& c : {Case{1080, 1920, 1.5f, {10.8f, 19.2f}, 1.5f}, Case{2160, 1920, 1.5f, {21.6f, 19.2f}, 3.0f},
                          Case{540, 960, -2, {5.4f, 9.6f}, -1}}) {
        auto* root = engine::GameObject::Create("Root");
        // The height has to be set before Setup, which takes it as the starting value and rescales
        // it.
        root->transform().SetPosition({0, c.rootY, 0});
        auto* setup = root->AddComponent<StagePictureSetup>();
        // The border sprite is half as wide and a quarter as high as the picture, so stretching it
        // over the picture needs a scale of 2 by 4 whatever the case's size.
        setup->SetBorderSprite(BlankSprite(c.width / 2, c.height / 4));
        setup->Setup(TwoObjects("vase"), BlankSprite(c.width, c.height));
        const Vec3 hitbox = setup->PictureHitbox()->transform().localScale();
        EXPECT_FLOAT_EQ(hitbox.x, c.hitbox.x) << c.width;
        EXPECT_FLOAT_EQ(hitbox.y, c.hitbox.y) << c.width;
        EXPECT_FLOAT_EQ(setup->PictureHitbox()->bounds().width, c.hitbox.x) << c.width;
        EXPECT_FLOAT_EQ(root->transform().position().y, c.expectedRootY) << c.width;
        EXPECT_FLOAT_EQ(setup->BorderRenderer()->transform().localScale().x, 2) << c.width;
        EXPECT_FLOAT_EQ(setup->BorderRenderer()->transform().localScale().y, 4) << c.width;
        // The root goes before the next case, which builds its own, so the cases don't pile up in
        // the scene.
        engine::GameObject::Destroy(root);
        RunFrames(1);
    }
}

// The first entry wins: the surviving lamp has the position (2, -1) and the x scale 1.5 of the
// first one, while the second is reported as an error and leaves no object behind. The scale's y
// stays 1 because the data sets only x.
TEST_F(PictureStageTest, HiddenObjectsArePlacedFromTheDataAndADuplicateNameIsSkipped) {
    auto* setup = engine::GameObject::Create("Root")->AddComponent<StagePictureSetup>();
    setup->Setup(TwoObjects(), BlankSprite(1080, 1920));
    ASSERT_EQ(setup->HiddenObjects().size(), 1u);
    EXPECT_TRUE(log_.Contains("A hidden object with the same name lamp already exist", engine::LogType::Error));
    HiddenObject* lamp = setup->GetHiddenObject("lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->transform().localPosition(), (Vec3{2, -1, 0}));
    EXPECT_EQ(lamp->transform().localScale(), (Vec3{1.5f, 1, 1}));
    EXPECT_TRUE(lamp->collider()->enabled());
}

// A click both marks the object as found and clears its aids at once. The radar mark was given 6
// seconds and no frame runs before the checks, so it's the click that hides it and not its
// countdown.
TEST_F(PictureStageTest, AFoundObjectLosesItsColliderAndFillsItsRingOnce) {
    auto& view = Open();
    HiddenObject* cup = view.picture->GetHiddenObject("cup");
    cup->ToggleHintCircle(true);
    cup->ActivateRadarMark(6);
    cup->OnClick();
    EXPECT_TRUE(cup->isFound());
    EXPECT_FALSE(cup->collider()->enabled());
    EXPECT_FALSE(cup->IsHintShowing());
    EXPECT_FALSE(cup->IsRadarMarkShowing());
    // The ring fills over time, so the test runs slightly past the full duration before it expects
    // 1. The second click then shows that a found object doesn't start its ring again.
    RunSeconds(HiddenObject::kFoundRingFillSeconds + 0.1);
    EXPECT_FLOAT_EQ(cup->foundRingFill(), 1);
    cup->OnClick();
    EXPECT_FLOAT_EQ(cup->foundRingFill(), 1);
    EXPECT_FALSE(cup->CanBeHinted());
}

// The two checks sit on either side of the one second countdown, at 0.9 and at about 1.1 seconds,
// which leaves room for frame rounding.
TEST_F(PictureStageTest, TheRadarMarkStaysForItsCountdown) {
    auto& view = Open();
    HiddenObject* key = view.picture->GetHiddenObject("key");
    key->ActivateRadarMark(1);
    RunSeconds(0.9);
    EXPECT_TRUE(key->IsRadarMarkShowing());
    RunSeconds(0.2);
    EXPECT_FALSE(key->IsRadarMarkShowing());
}

// The view (orthographic half height h, aspect a) against the picture's rectangle.
TEST(PictureBoundTest, KeepsTheViewInsideThePictureOnEveryScreenShape) {
    // The centre is at y = 1, not 0, so a clamp that forgot the centre would fail. With h = 9.6
    // the view is exactly as high as the picture and y can only be 1. On 1080 x 1920 its half
    // width is 9.6 * 0.5625 = 5.4, which leaves x the range -5.4 to 5.4.
    const PictureBound bound{{0, 1}, {10.8f, 9.6f}, 0, 0};
    for (float aspect : {1080.0f / 1920, 1080.0f / 2400, 1536.0f / 2048, 2048.0f / 1536}) {
        for (float h : {9.6f, 6.0f, 3.2f}) {
            for (Vec3 proposed : {Vec3{-100, -100, -10}, Vec3{100, 100, -10}, Vec3{3, 2, -10}}) {
                const Vec3 p = bound.Clamp(proposed, h, aspect, 1);
                const float halfW = h * aspect;
                EXPECT_EQ(p.z, -10);
                // No position can hold a view wider than the picture. At h = 9.6 on the 2048 x
                // 1536 screen the half width is 12.8 against 10.8, so the bound has to centre x
                // instead of clamping to a reversed range.
                if (halfW <= 10.8f) {
                    EXPECT_GE(p.x - halfW, -10.8f - 1e-4f) << aspect << " " << h;
                    EXPECT_LE(p.x + halfW, 10.8f + 1e-4f) << aspect << " " << h;
                } else {
                    EXPECT_FLOAT_EQ(p.x, 0) << "a view wider than the picture rests on its centre";
                }
                if (h <= 9.6f) {
                    EXPECT_GE(p.y - h, 1 - 9.6f - 1e-4f) << aspect << " " << h;
                    EXPECT_LE(p.y + h, 1 + 9.6f + 1e-4f) << aspect << " " << h;
                }
            }
        }
    }
}

TEST(PictureBoundTest, VerticalSlackGrowsWithTheZoomUpToThePadding) {
    // The last two values are the paddings above and below, 2 and 1 units. They differ so that
    // swapped sides would show.
    const PictureBound bound{{0, 0}, {5, 5}, 2, 1};
    struct Case {
        float ratio, above, below;
    };
    // The slack is the padding times (ratio - 1), with the factor held between 0 and 1 in these
    // cases: a ratio of 1.5 gives 2 * 0.5 = 1 above and 1 * 0.5 = 0.5 below, while 3 gives no more
    // than 2 does.
    for (const Case& c : {Case{1, 0, 0}, Case{1.5f, 1, 0.5f}, Case{2, 2, 1}, Case{3, 2, 1}}) {
        // At h = 5 the picture allows no travel without slack.
        EXPECT_FLOAT_EQ(bound.Clamp({0, 100, 0}, 5, 0.5f, c.ratio).y, c.above) << c.ratio;
        EXPECT_FLOAT_EQ(bound.Clamp({0, -100, 0}, 5, 0.5f, c.ratio).y, -c.below) << c.ratio;
    }
}

struct ScreenShape {
    int width, height;
};

// Joins the play fixture with a screen shape, so one test body runs on each shape in the list at
// the end of the suite.
class CameraOnScreenTest : public PlayTest, public ::testing::WithParamInterface<ScreenShape> {};

// A picture twice the default width, dragged and zoomed to every side.
TEST_P(CameraOnScreenTest, PanAndZoomNeverLeaveThePicture) {
    // The size is set before the view is built, so that the camera and zoom start from this shape.
    engine::Device::Current()->SetScreenSize(GetParam().width, GetParam().height);
    auto view = StagePlayView::Build();
    PictureData data = TwoObjects("vase");
    // Setup puts the fixture's picture in the renderer, so the larger sprite has to be swapped in
    // after it, and the zoom limits and the bound have to follow the swap.
    view.ruler->Setup(Stage(), data);
    // The fixture's picture is small; this one is 2160 x 1920.
    view.picture->PictureRenderer()->SetSprite(BlankSprite(2160, 1920));
    view.zoom->ZoomMax = StagePlayView::kDefaultOrthographicSize * 2160 / 940;
    view.zoom->ZoomMin = StagePlayView::kDefaultOrthographicSize / 2;
    // Attached last, once the renderer holds the large picture and the limits are set, so that the
    // bound describes the 21.6 x 19.2 unit picture and not the fixture's 4 x 3 one.
    view.bound->Attach(*view.picture->PictureRenderer(), *view.camera, view.drag, view.zoom);
    view.zoom->SetZoom(view.zoom->ZoomMax);
    const engine::Rect picture = view.picture->PictureRenderer()->bounds();
    // Each axis is checked on its own, and only where the view fits the picture. On a very wide or
    // very tall screen one side of the view may exceed the picture, and then no position could
    // pass.
    auto inside = [&](const char* what) {
        const engine::Rect v = view.camera->viewBounds();
        const float eps = 1e-3f;
        if (v.width <= picture.width + eps) {
            EXPECT_GE(v.x, picture.x - eps) << what;
            EXPECT_LE(v.x + v.width, picture.x + picture.width + eps) << what;
        }
        if (v.height <= picture.height + eps) {
            EXPECT_GE(v.y, picture.y - eps) << what;
            EXPECT_LE(v.y + v.height, picture.y + picture.height + eps) << what;
        }
    };
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    // Presses at the screen's centre and moves in ten equal steps with a frame after each, so the
    // camera follows a series of moves instead of one jump. With dx = 3 * 1080 a step is 324
    // pixels, and the pointer ends well outside the screen, far enough to push against the bound.
    auto drag = [&](float dx, float dy) {
        PointerDown(w / 2, h / 2);
        RunFrames(1);
        for (int i = 1; i <= 10; ++i) {
            PointerMove(w / 2 + dx * i / 10, h / 2 + dy * i / 10);
            RunFrames(1);
        }
        PointerUp(w / 2 + dx, h / 2 + dy);
        RunFrames(1);
    };
    RunFrames(1);
    inside("fully zoomed out");
    // An off-centre focus moves the camera as well as resizing the view, so the bound has to hold
    // for both changes together.
    view.zoom->ZoomAbout(view.zoom->ZoomMin, {w * 0.9f, h * 0.9f});
    inside("zoomed in at a corner");
    for (Vec2 d : {Vec2{w * 3, 0}, Vec2{-w * 3, 0}, Vec2{0, h * 3}, Vec2{0, -h * 3}}) {
        drag(d.x, d.y);
        inside("dragged");
    }
    // Asks for five times the largest view, so the zoom has to stop at its limit, and growing the
    // view about a corner must still push the camera back inside.
    view.zoom->ZoomAbout(view.zoom->ZoomMax * 5, {0, 0});
    EXPECT_FLOAT_EQ(view.zoom->Zoom, view.zoom->ZoomMax);
    inside("zoomed out at a corner");
}

INSTANTIATE_TEST_SUITE_P(Shapes, CameraOnScreenTest,
                         ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2400}, ScreenShape{1536, 2048},
                                           ScreenShape{2400, 1080}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // "1080x1920" with a letter between the numbers.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// A released drag glides on in its direction, slows down and stops, inside the picture; a
// finger held still before its release leaves no glide.
TEST_F(PictureStageTest, AReleasedDragGlidesOnAndStops) {
    struct Case {
        const char* what;
        bool holdBeforeRelease;
        bool glides;
    };
    for (const Case& c : {Case{"flick", false, true}, Case{"held, then lifted", true, false}}) {
        SCOPED_TRACE(c.what);
        // A picture of 40 x 60 units, seen at the closest zoom, leaves the camera room to glide
        // without running into an edge, which would stop it early.
        WriteStage(DefaultObjects(), "kitchen", 4000, 4, 6000);
        // Both cases write a stage under the same name, so loaded resources are dropped to make
        // the files just written count.
        engine::Engine::Current().resources().Clear();
        auto& view = Open();
        view.zoom->SetZoom(view.zoom->ZoomMin);
        RunFrames(1);
        const float startX = view.camera->transform().position().x;
        PointerDown(700, 1000);
        RunFrames(1);
        // Moves 40 pixels left per frame, from 700 to 540. The release comes at 540 too, so
        // lifting the finger adds no movement of its own.
        for (int i = 1; i <= 4; ++i) {
            PointerMove(700.f - 40 * i, 1000);
            RunFrames(1);
        }
        // Two frames without movement let the drag's speed die away before the release.
        if (c.holdBeforeRelease) RunFrames(2);
        PointerUp(540, 1000);
        RunFrames(1);
        // Read one frame after the release: whatever the camera travels beyond this point is
        // glide, not drag.
        const float released = view.camera->transform().position().x;
        EXPECT_GT(released, startX) << "dragging left moves the camera right";
        RunSeconds(2);
        const float rested = view.camera->transform().position().x;
        if (c.glides) {
            EXPECT_GT(rested, released + 0.05f);
        } else {
            EXPECT_FLOAT_EQ(rested, released);
        }
        EXPECT_FALSE(view.drag->gliding()) << "stopped within two seconds";
        // A few more frames confirm that the camera really rests and isn't just creeping along.
        RunFrames(5);
        EXPECT_FLOAT_EQ(view.camera->transform().position().x, rested);
        const engine::Rect v = view.camera->viewBounds();
        const engine::Rect p = view.picture->PictureRenderer()->bounds();
        // Only the right edge is checked, since that is the side the camera moves towards.
        EXPECT_LE(v.x + v.width, p.x + p.width + 1e-3f);
        engine::GameObject::Destroy(view.root);
        RunFrames(1);
    }
}

TEST_F(PictureStageTest, PinchingZoomsAboutThePointUnderTheFingers) {
    auto& view = Open();
    view.zoom->ZoomMin = 1;
    view.zoom->ZoomMax = 20;
    // Bounds aside, so that only the focus rule moves the camera.
    view.zoom->boundPosition = nullptr;
    const Vec2 a{300, 800}, b{500, 1000};
    // Pointer events count y from the top of the 1920 high screen, while ScreenToWorldPoint counts
    // it from the bottom. The fingers' midpoint (400, 900) therefore becomes (400, 1020).
    const Vec2 mid{(a.x + b.x) / 2, 1920 - (a.y + b.y) / 2};
    const Vec3 before = view.camera->ScreenToWorldPoint({mid.x, mid.y, 10});
    const float zoomBefore = view.zoom->Zoom;
    std::vector<float> ratios;
    // The connection is held in a local for the whole pinch; the callback writes to ratios, which
    // is declared first and so outlives it.
    engine::ScopedConnection c = view.zoom->onZoomRatioChange.Connect([&](float, float r) { ratios.push_back(r); });
    PointerDown(a.x, a.y, 1);
    PointerDown(b.x, b.y, 2);
    RunFrames(1);
    // The fingers move apart by equal amounts, ending at (200, 700) and (600, 1100), so their
    // midpoint stays at (400, 900). The world point under it must then stay put while the view
    // shrinks.
    for (int i = 1; i <= 5; ++i) {
        PointerMove(a.x - 20 * i, a.y - 20 * i, 1);
        PointerMove(b.x + 20 * i, b.y + 20 * i, 2);
        RunFrames(1);
    }
    EXPECT_LT(view.zoom->Zoom, zoomBefore) << "spreading the fingers zooms in";
    EXPECT_TRUE(std::any_of(ratios.begin(), ratios.end(), [](float r) { return r < 1; }));
    const Vec3 after = view.camera->ScreenToWorldPoint({mid.x, mid.y, 10});
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
}

// Fully zoomed out, the view is as large as the picture allows both ways (no bars on a
// 1080 x 1920 screen); zooming in reaches max_zoom times the default view, or more on a picture
// too small to hold that view.
TEST_F(PictureStageTest, ZoomLimitsFillTheScreenAndComeFromTheMaxZoom) {
    struct Case {
        int width, height;
        float maxZoom, zoomMin, zoomMax;
    };
    const float z = StagePlayView::kDefaultOrthographicSize;
    const float aspect = 1080.f / 1920.f;
    // The largest view is the smaller of half the picture's height and its width / (2 * aspect).
    // For 400 x 300 that is min(1.5, 4 / 1.125 = 3.56) = 1.5; for 2160 x 4000 it is min(20, 19.2)
    // = 19.2. A max_zoom of -1 gives the same limits here as 2 would.
    const Case cases[] = {
        {400, 300, -1, 1.5f / 2, 1.5f},                        // small: its height binds
        {2160, 300, 3, 1.5f / 3, 1.5f},                        // a wide strip: its height binds
        {2160, 4000, 3, z / 3, 21.6f / (2 * aspect)},          // tall: its width binds
        {940, 4000, 2.5f, 9.4f / (2 * aspect) / 2.5f, 9.4f / (2 * aspect)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        WriteStage(DefaultObjects(), "kitchen", c.width, c.maxZoom, c.height);
        engine::Engine::Current().resources().Clear();
        auto& view = Open();
        EXPECT_NEAR(view.zoom->ZoomMin, c.zoomMin, 1e-3f);
        EXPECT_NEAR(view.zoom->ZoomMax, c.zoomMax, 1e-3f);
        // A stage opens fully zoomed out.
        EXPECT_NEAR(view.zoom->Zoom, c.zoomMax, 1e-3f);
        const engine::Rect v = view.camera->viewBounds();
        const engine::Rect p = view.picture->PictureRenderer()->bounds();
        EXPECT_LE(v.width, p.width + 1e-3f);
        EXPECT_LE(v.height, p.height + 1e-3f);
        engine::GameObject::Destroy(view.root);
        RunFrames(1);
    }
}

TEST_F(PictureStageTest, ScreenResolutionKeepsTheReferenceWidthAndLiftsTheTopEdge) {
    engine::Device::Current()->SetScreenSize(1080, 2340);
    auto* cameraObject = engine::GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    auto* adapter = cameraObject->AddComponent<CameraScreenResolution>();
    adapter->adaptPosition = 1;
    auto* zoom = cameraObject->AddComponent<CameraZoom>();
    // The zoom is linked before Initialise, so that the adapted size reaches it as both its
    // current zoom and its maximum.
    zoom->SetScreenResolution(adapter);
    adapter->Initialise();
    EXPECT_NEAR(camera->orthographicSize(), 7.8f, 1e-4f);
    EXPECT_NEAR(cameraObject->transform().position().y, -1.4f, 1e-4f);
    EXPECT_NEAR(zoom->Zoom, 7.8f, 1e-4f);
    EXPECT_NEAR(zoom->ZoomMax, 7.8f, 1e-4f);
    EXPECT_NEAR(adapter->GetScaleRatio(), (9.0f / 16) / (1080.0f / 2340), 1e-5f);
}

}  // namespace
}  // namespace qm::testing
