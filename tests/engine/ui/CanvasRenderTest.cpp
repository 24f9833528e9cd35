/*
 * Renders small canvas scenes and reads pixels back to check layout, group alpha, masking, sorting
 * and camera canvases, then checks raycasts against the same kind of scenes. Elements are placed
 * in 1080 x 1920 canvas units, while pixels and raycast points are in 360 x 640 screen units, so
 * sizes shrink by three. A scene change shows in the pixels only after another RunFrames. PixelAt
 * counts y down from the top, but Raycast counts it up from the bottom.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiCoreFixture.h"

namespace engine::testing {
namespace {

// Small screen, half the reference width: a scale factor of 1/3 for 360 x 640.
class CanvasRenderTest : public UiCoreTest {
protected:
    // The size and render flag are set first so that they are in place when the base Configure
    // runs.
    void Configure(EngineConfig& config) override {
        screenWidth_ = 360;
        screenHeight_ = 640;
        render_ = true;
        UiCoreTest::Configure(config);
    }

    // A solid image in canvas units (origin lower-left of the canvas).
    Image* Box(GameObject* parent, Rect r, Color c, const char* name = "Box") {
        auto* rt = MakeElement(name, parent, {0, 0}, {0, 0}, {0, 0}, r.min(), r.size());
        auto* image = rt->gameObject().AddComponent<Image>();
        image->SetColor(c);
        return image;
    }

    const Color background_ = Color::Black();

    // The camera clears to background_, which is what a pixel with no UI over it is compared with.
    // Its black also lets the alpha test read a white box's opacity straight from the red channel.
    void SetUp() override {
        UiCoreTest::SetUp();
        auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->SetBackgroundColor(background_);
    }
};

TEST_F(CanvasRenderTest, ImageAndTextShowWhereTheLayoutPutsThem) {
    auto* canvas = MakeCanvas();
    // 1080 x 1920 canvas units on 360 x 640 pixels.
    Box(&canvas->gameObject(), {0, 0, 540, 960}, Color::Blue(), "LowerLeftQuarter");
    // Anchored across the whole top edge with its pivot there: 60 units down and 300 tall, which
    // is y 20 to 120 in pixels. That keeps the text clear of the three points sampled below.
    auto* rt = MakeElement("Label", &canvas->gameObject(), {0, 1}, {1, 1}, {.5f, 1}, {0, -60}, {0, 300});
    auto* text = rt->gameObject().AddComponent<Text>();
    text->SetText("HHHH");
    text->SetFontSize(200);
    text->SetColor(Color::Green());
    text->SetAlignment(TextAnchor::UpperCenter);
    RunFrames(1);

    EXPECT_TRUE(Near(PixelAt(90, 480), Color::Blue()));
    EXPECT_TRUE(Near(PixelAt(270, 480), background_));
    EXPECT_TRUE(Near(PixelAt(270, 160), background_));

    // Some glyph pixels are green, all of them in the label's band and centred.
    int green = 0, minX = 360, maxX = 0, minY = 640, maxY = 0;
    // Every second pixel in both directions is enough to find the glyphs' bounds. The looser
    // tolerance also accepts pixels close to green, such as softened glyph edges.
    for (int y = 0; y < 640; y += 2)
        for (int x = 0; x < 360; x += 2)
            if (Near(PixelAt(x, y), Color::Green(), 0.3f)) {
                ++green;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    // Asserted before the bounds are used: with no green pixel they would still hold their
    // starting values, and those average to the centre.
    ASSERT_GT(green, 20);
    EXPECT_GE(minY, 20);   // the band starts 60 units (20 px) from the top
    EXPECT_LE(maxY, 120);  // and is 300 units (100 px) tall
    EXPECT_NEAR((minX + maxX) / 2.f, 180, 8);
}

TEST_F(CanvasRenderTest, CanvasGroupAlphaMultipliesDownTheTree) {
    auto* canvas = MakeCanvas();
    auto* outer = MakeElement("Outer", &canvas->gameObject(), {0, 0}, {1, 1}, {.5f, .5f}, {}, {});
    outer->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* inner = MakeElement("Inner", &outer->gameObject(), {0, 0}, {1, 1}, {.5f, .5f}, {}, {});
    auto* group = inner->gameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    Box(&inner->gameObject(), {0, 0, 1080, 1920}, Color::White());
    RunFrames(1);
    // White at 0.5 x 0.5 over black leaves 0.25.
    EXPECT_NEAR(PixelAt(100, 100).r, 0.25f, 0.02f);

    // The inner group now drops the outer 0.5 and keeps only its own.
    group->SetIgnoreParentGroups(true);
    RunFrames(1);
    EXPECT_NEAR(PixelAt(100, 100).r, 0.5f, 0.02f);

    // Ignoring parent groups concerns their settings only: an inactive ancestor still hides the
    // inner box.
    outer->gameObject().SetActive(false);
    RunFrames(1);
    EXPECT_TRUE(Near(PixelAt(100, 100), background_));
}

TEST_F(CanvasRenderTest, MasksClipChildrenToTheirRect) {
    auto* canvas = MakeCanvas();
    auto* viewport = Box(&canvas->gameObject(), {0, 0, 540, 960}, Color::Blue(), "Viewport");
    viewport->gameObject().AddComponent<RectMask2D>();
    Box(&viewport->gameObject(), {0, 0, 1080, 1920}, Color::Red(), "Content");
    RunFrames(1);
    EXPECT_TRUE(Near(PixelAt(90, 480), Color::Red()));
    // The content reaches this point, but the viewport ends at x 180, so only the mask can keep it
    // empty.
    EXPECT_TRUE(Near(PixelAt(270, 480), background_));

    // A Mask hiding its own graphic still clips.
    GameObject::Destroy(viewport->GetComponent<RectMask2D>());
    // The rect mask is gone, so the clipping below has to come from the Mask.
    viewport->gameObject().AddComponent<Mask>()->SetShowMaskGraphic(false);
    RunFrames(1);
    EXPECT_TRUE(Near(PixelAt(90, 480), Color::Red()));
    EXPECT_TRUE(Near(PixelAt(270, 160), background_));
}

TEST_F(CanvasRenderTest, SortingOrderAndOverrideSortingDecideWhatIsOnTop) {
    auto* lower = MakeCanvas("Lower");
    auto* upper = MakeCanvas("Upper");
    Box(&lower->gameObject(), {0, 0, 1080, 1920}, Color::Red());
    Box(&upper->gameObject(), {0, 0, 1080, 1920}, Color::Green());
    // Both boxes cover the screen, so the one on top hides the other. Order 5 lifts the canvas
    // that was created first above the one created after it.
    lower->SetSortingOrder(5);
    RunFrames(1);
    EXPECT_TRUE(Near(PixelAt(10, 10), Color::Red()));

    // A nested canvas that sorts on its own draws above both.
    auto* popupGo = GameObject::Create("Popup", &upper->gameObject());
    popupGo->AddComponent<RectTransform>()->Stretch();
    auto* popup = popupGo->AddComponent<Canvas>();
    // Without the override a nested canvas is drawn in its root's pass, and its own order of 10
    // could not beat the 5 of the other root.
    popup->SetOverrideSorting(true);
    popup->SetSortingOrder(10);
    Box(popupGo, {0, 0, 1080, 1920}, Color::Blue());
    RunFrames(1);
    EXPECT_TRUE(Near(PixelAt(10, 10), Color::Blue()));
}

TEST_F(CanvasRenderTest, WorldAndCameraCanvasesFollowTheirCamera) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    cam->transform().SetPosition({0, 0, -10});
    auto* canvas = MakeCanvas("World", false);
    canvas->SetRenderMode(RenderMode::WorldSpace);
    canvas->SetWorldCamera(cam);
    auto* rt = canvas->GetComponent<RectTransform>();
    rt->SetSizeDelta({200, 100});
    // 200 x 100 canvas units at 0.01 make 2 x 1 world units.
    canvas->transform().SetLocalScale({0.01f, 0.01f, 1});
    EXPECT_EQ(canvas->targetCamera(), cam);
    // 5 units of half height on 640 px: 64 px a unit, so 2 x 1 units centred on screen.
    const Rect r = rt->ScreenPixelRect();
    // 128 x 64 px around the screen centre (180, 320): x is 180 - 64 = 116 and y is 320 - 32 =
    // 288.
    EXPECT_NEAR(r.x, 116, 0.5f);
    EXPECT_NEAR(r.y, 288, 0.5f);
    EXPECT_NEAR(r.width, 128, 0.5f);
    EXPECT_NEAR(r.height, 64, 0.5f);
    auto* image = canvas->gameObject().AddComponent<Image>();
    image->SetColor(Color::Green());
    RunFrames(1);
    EXPECT_TRUE(Near(PixelAt(180, 320), Color::Green()));
    EXPECT_TRUE(Near(PixelAt(100, 320), background_));
    EXPECT_TRUE(image->Raycast({180, 320}));
    // The rect ends at y 352, so 400 misses it.
    EXPECT_FALSE(image->Raycast({180, 400}));

    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->targetCamera(), cam);
    // In this mode the rect is the whole screen, whatever size and scale the world canvas was
    // given.
    EXPECT_EQ(rt->ScreenPixelRect(), (Rect{0, 0, 360, 640}));
}

// No frame is run here: raycasts answer from the current hierarchy and settings.
TEST_F(CanvasRenderTest, RaycastRespectsRectGroupsAndMasks) {
    auto* canvas = MakeCanvas();
    auto* viewport = Box(&canvas->gameObject(), {0, 0, 540, 960}, Color::Blue(), "Viewport");
    viewport->gameObject().AddComponent<RectMask2D>();
    auto* content = Box(&viewport->gameObject(), {0, 0, 1080, 960}, Color::Red(), "Content");
    // Screen points are pixels from the bottom-left: the viewport is 180 x 320 of them.
    EXPECT_TRUE(content->Raycast({90, 100}));
    EXPECT_FALSE(content->Raycast({270, 100}));  // content there, but masked away
    EXPECT_FALSE(content->Raycast({90, 400}));   // outside the content

    content->SetRaycastTarget(false);
    EXPECT_FALSE(content->Raycast({90, 100}));
    // Switched back on so that the group is the only thing left that can block the next raycasts.
    content->SetRaycastTarget(true);
    // The group sits on the viewport and covers both the viewport's own image and the content
    // below it.
    viewport->gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_FALSE(content->Raycast({90, 100}));
    EXPECT_FALSE(viewport->Raycast({90, 100}));
}

}  // namespace
}  // namespace engine::testing
