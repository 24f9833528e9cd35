/*
 * Verifies the geometry of RectTransform, from the pure formula up to screen pixels. The first
 * test feeds ComputeRect a table of plain numbers without any scene. The others build elements
 * under a canvas and check the layers on top of it: offsets, the root canvas, world corners with
 * scale and rotation, and the pixel rect at several screen sizes. Layout and world space have y
 * growing upwards, while screen pixels count down from the top, so signs change in the last test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/engine/ui/UiCoreFixture.h"

namespace engine::testing {
namespace {

// Compares with a small tolerance, because the rects come from float arithmetic; the label tells
// which table row failed.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << label;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << label;
}

// The size is added to the span between the anchors, so it is the full size when they coincide and
// a margin when they are apart.
struct LayoutCase {
    const char* label;
    Rect parent;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;  // in the parent's space
};

// The size is the anchor span plus the size value, and the pivot point sits at the same fraction
// of the span, shifted by the position. For "stretch with margins" that is 400 - 20 = 380 wide,
// with x = 200 - 380 / 2 = 10. For "pivot off centre" it is x = 200 - 0.25 * 100 = 175 and y = 100
// - 40 = 60. A negative size is passed through, not clamped: 200 + 5 = 205.
TEST(RectTransformLayout, ComputeRectFollowsAnchorsPivotAndOffsets) {
    const Rect p{0, 0, 400, 200};
    const LayoutCase cases[] = {
        {"centred point", p, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {150, 75, 100, 50}},
        {"full stretch", p, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 400, 200}},
        {"stretch with margins", p, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}, {10, 5, 380, 190}},
        {"stretch, moved", p, {0, 0}, {1, 1}, {0, 0}, {5, 5}, {-20, -10}, {5, 5, 380, 190}},
        {"bottom-left corner", p, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {10, 20, 30, 40}},
        {"top-right corner, inset", p, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {345, 145, 50, 50}},
        {"pivot off centre", p, {.5f, .5f}, {.5f, .5f}, {0.25f, 1}, {0, 0}, {100, 40}, {175, 60, 100, 40}},
        {"horizontal band", p, {0, .5f}, {1, .5f}, {.5f, 0}, {0, 10}, {-40, 60}, {20, 110, 360, 60}},
        {"parent not at origin", {-200, -100, 400, 200}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50},
         {-50, -25, 100, 50}},
        {"negative size", p, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {-10, -10}, {205, 105, -10, -10}},
    };
    for (const auto& c : cases)
        ExpectRect(RectTransform::ComputeRect(c.parent, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size),
                   c.expected, c.label);
}

class RectTransformTest : public UiCoreTest {};

// The minimum offset runs from the lower-left anchor to the lower-left corner, the maximum offset
// likewise at the upper right. Their difference is the size delta: -30 - 10 = -40 and -40 - 20 =
// -60.
TEST_F(RectTransformTest, OffsetsAreTheEdgesRelativeToTheAnchors) {
    auto* canvas = MakeCanvas();
    auto* panel = MakeElement("Panel", &canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {}, {400, 200});
    auto* rt = MakeElement("Child", &panel->gameObject(), {0, 0}, {1, 1}, {0.25f, 0.75f}, {}, {});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->offsetMin(), Vec2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vec2(-30, -40));
    EXPECT_EQ(rt->sizeDelta(), Vec2(-40, -60));
    // The parent is 400 x 200, so the rect is 360 x 140. In its own space it starts at minus the
    // pivot's share: -0.25 * 360 = -90 and -0.75 * 140 = -105.
    ExpectRect(RectInParent(*rt), {10, 20, 360, 140}, "offsets");
    // Own space is relative to the pivot.
    ExpectRect(rt->rect(), {-90, -105, 360, 140}, "own rect");

    // Moving the pivot keeps the offsets' meaning: edges stay where they are.
    rt->SetPivot({1, 0});
    // The same offsets are written again under the new pivot and must lead to the same rect,
    // although the position stored for the pivot differs.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectRect(RectInParent(*rt), {10, 20, 360, 140}, "offsets, other pivot");
}

// The root's pivot is its centre, which puts its own rect at -540, -960, while world space starts
// at the lower-left corner of the screen.
TEST_F(RectTransformTest, RootCanvasFillsTheScreenInCanvasUnits) {
    auto* canvas = MakeCanvas();
    auto* rt = canvas->GetComponent<RectTransform>();
    rt->SetSizeDelta({5, 5});  // ignored: a root canvas is the screen
    ExpectRect(rt->rect(), {-540, -960, 1080, 1920}, "root");
    const auto corners = rt->GetWorldCorners();
    // Corners 0 and 2 are the lower left and the upper right, which together fix an unrotated
    // rect.
    EXPECT_EQ(corners[0], Vec2(0, 0));
    EXPECT_EQ(corners[2], Vec2(1080, 1920));
}

// Scale and rotation act about the pivot, here the centre of the box at (200, 300).
TEST_F(RectTransformTest, WorldCornersApplyTheTransformsScaleRotationAndOffset) {
    auto* canvas = MakeCanvas();
    auto* rt = MakeElement("Box", &canvas->gameObject(), {0, 0}, {0, 0}, {.5f, .5f}, {200, 300}, {100, 50});
    auto c = rt->GetWorldCorners();
    EXPECT_EQ(c[0], Vec2(150, 275));
    EXPECT_EQ(c[2], Vec2(250, 325));

    rt->transform().SetLocalScale({2, 2, 1});
    // The local position is added to the anchored one: the pivot moves to x = 210, and half of the
    // doubled width puts the left edge at 210 - 100 = 110.
    rt->transform().SetLocalPosition({10, 0, 0});
    c = rt->GetWorldCorners();
    EXPECT_NEAR(c[0].x, 110, 1e-3f);
    EXPECT_NEAR(c[0].y, 250, 1e-3f);
    EXPECT_NEAR(c[2].x, 310, 1e-3f);

    rt->transform().SetLocalScale({1, 1, 1});
    // Scale and position are reset first, so that the rotation is checked alone.
    rt->transform().SetLocalPosition({});
    rt->transform().SetLocalRotation(90);
    c = rt->GetWorldCorners();
    // Lower-left (-50, -25) turns to (25, -50) about the pivot.
    EXPECT_NEAR(c[0].x, 225, 1e-3f);
    EXPECT_NEAR(c[0].y, 250, 1e-3f);

    // Children inherit it all.
    rt->transform().SetLocalRotation(0);
    rt->transform().SetLocalScale({2, 2, 1});
    // Its pivot is on the parent's upper-right corner, which the doubled scale moves to (200 +
    // 100, 300 + 50). Its own 10 units become 20, so it ends at x = 320.
    auto* child = MakeElement("Child", &rt->gameObject(), {1, 1}, {1, 1}, {0, 0}, {}, {10, 10});
    const auto cc = child->GetWorldCorners();
    EXPECT_NEAR(cc[0].x, 300, 1e-3f);
    EXPECT_NEAR(cc[0].y, 350, 1e-3f);
    EXPECT_NEAR(cc[2].x, 320, 1e-3f);
}

class RectTransformScreenTest : public UiCoreTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The size is set before the base Configure is called, so that the base finds the parameter's
    // values in these members.
    void Configure(EngineConfig& config) override {
        screenWidth_ = GetParam().first;
        screenHeight_ = GetParam().second;
        UiCoreTest::Configure(config);
    }
};

TEST_P(RectTransformScreenTest, ScreenPixelRectIsTopLeftOriginAndScaled) {
    auto* canvas = MakeCanvas();
    auto* rt = MakeElement("Button", &canvas->gameObject(), {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50});
    const float s = canvas->scaleFactor();
    // The canvas scales by width alone. At 540 x 960 the factor is 0.5 and the button's pixel rect
    // is 5, 10, 50, 25.
    EXPECT_FLOAT_EQ(s, screenWidth_ / 1080.f);
    ExpectRect(rt->ScreenPixelRect(), {10 * s, 20 * s, 100 * s, 50 * s}, "top-left button");
    const Vec2 centre = rt->ScreenCenterTopLeft();
    EXPECT_NEAR(centre.x, 60 * s, 1e-3f);
    EXPECT_NEAR(centre.y, 45 * s, 1e-3f);

    // The bar hangs on the lower edge, so its top in pixels depends on the screen height: 960 - 50
    // = 910, and 2340 - 100 = 2240 on the tall screen with its factor of 1.
    auto* bottom = MakeElement("Bar", &canvas->gameObject(), {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 100});
    ExpectRect(bottom->ScreenPixelRect(), {0, screenHeight_ - 100 * s, float(screenWidth_), 100 * s}, "bottom bar");
}

INSTANTIATE_TEST_SUITE_P(Screens, RectTransformScreenTest,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{540, 960}, std::pair{1080, 2340}));

}  // namespace
}  // namespace engine::testing
