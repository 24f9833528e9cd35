/*
 * Checks the scale factor formula by itself, then its effect on live canvases on a 1080 x 2340
 * screen. The scale divides the screen size to give the canvas size in units, and a nested canvas
 * takes its root's scale.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/UiCoreFixture.h"

namespace engine::testing {
namespace {

// The result equals (w / 1080)^(1 - match) x (h / 1920)^match. For 2160 x 960 at 0.5 that is the
// root of 2 times the root of 0.5, or 1, where a plain average of the ratios would give 1.25.
TEST(CanvasScaler, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    struct Case {
        float w, h, match, expected;
    } const cases[] = {
        {1080, 1920, 0, 1},          {1080, 1920, 1, 1},
        {1080, 2340, 0, 1},          {1080, 2340, 1, 2340 / 1920.f},
        {1080, 2340, 0.5f, std::sqrt(2340 / 1920.f)},
        {1440, 2560, 0, 4 / 3.f},    {1440, 2560, 0.5f, 4 / 3.f},
        {720, 1280, 0, 2 / 3.f},     {720, 1280, 1, 2 / 3.f},
        // Twice as wide, half as tall: the halfway blend is neutral.
        {2160, 960, 0.5f, 1},
        {0, 1920, 0.5f, 1},  // a degenerate screen does not divide by zero
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CanvasScaler::ComputeScaleFactor({c.w, c.h}, {1080, 1920}, c.match), c.expected, 1e-4f)
            << c.w << "x" << c.h << " match " << c.match;
}

class CanvasScalerScreenTest : public UiCoreTest {
protected:
    void Configure(EngineConfig& config) override {
        screenWidth_ = 1080;
        screenHeight_ = 2340;
        UiCoreTest::Configure(config);
    }
};

TEST_F(CanvasScalerScreenTest, TallPhoneKeepsTheWidthAndGainsHeight) {
    auto* canvas = MakeCanvas();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
    EXPECT_EQ(canvas->canvasRect(), (Rect{0, 0, 1080, 2340}));

    // Matching height gives a scale of 2340 / 1920 = 1.21875, so the canvas is 1920 units high and
    // about 886 wide. The new rect is read without running a frame.
    canvas->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(1);
    EXPECT_NEAR(canvas->canvasRect().height, 1920, 1e-2f);
    EXPECT_NEAR(canvas->canvasRect().width, 1080 / (2340 / 1920.f), 1e-2f);
}

TEST_F(CanvasScalerScreenTest, BadReferenceResolutionIsRefusedWithAnError) {
    auto* canvas = MakeCanvas();
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    // A zero width would be a divisor in the scale, so the setter logs an error and keeps the
    // earlier value.
    scaler->SetReferenceResolution({0, 1920});
    EXPECT_TRUE(log_.Contains("reference resolution", LogType::Error));
    EXPECT_EQ(scaler->referenceResolution(), Vec2(1080, 1920));
}

TEST_F(CanvasScalerScreenTest, NestedCanvasUsesTheRootsScaleAndDefersToItsPass) {
    auto* root = MakeCanvas();
    // Moves the root's scale away from 1, so a nested canvas that simply reported 1 would fail the
    // comparison below.
    root->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(1);
    auto* nestedGo = GameObject::Create("Nested", &root->gameObject());
    nestedGo->AddComponent<RectTransform>()->Stretch();
    auto* nested = nestedGo->AddComponent<Canvas>();
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), root);
    EXPECT_FLOAT_EQ(nested->scaleFactor(), root->scaleFactor());
    EXPECT_EQ(nested->drawingCanvas(), root);
    // Overriding the sorting gives the nested canvas a drawing pass of its own, though it stays
    // nested.
    nested->SetOverrideSorting(true);
    EXPECT_EQ(nested->drawingCanvas(), nested);
    const auto all = Canvas::AllCanvases();
    EXPECT_EQ(all.size(), 2u);
}

}  // namespace
}  // namespace engine::testing
