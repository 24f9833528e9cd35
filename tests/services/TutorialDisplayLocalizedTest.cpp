/*
 * Checks the tutorial bubble from its packed record to the screen: its text follows the current
 * language and its tail points at the target. The fixture writes one record, registers the bubble
 * template and supplies a small text table. A test waits for that table, gives a TutorialItem the
 * record and runs a frame, after which the item's display can be examined. Calling Setup again on
 * the same display refreshes its text or moves it to another target. Positions are compared in
 * world space, so nested and scaled parents count.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/storage/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/LocalizationTool/TutorialDisplayLocalized.h"
#include "services/Tutorial/TutorialItem.h"
#include "services/Tutorial/TutorialLibrary.h"
#include "services/Tutorial/TutorialManager.h"
#include "services/Tutorial/TutorialTemplates.h"
#include "tests/services/LocalizationFixture.h"

namespace qm::localization::testing {
namespace {

// The English sentence is itself the lookup key, so this constant serves as row key, as the
// record's dialog text and as the expected English result.
constexpr const char* kZoomKey = "Pinch to zoom in and drag to look around.";

// The game's bubble, from a packed record, on a small localisation database.
class TutorialDisplayLocalizedTest : public LocalizationTest {
protected:
    std::map<std::string, Texts> PackedRows() const override {
        return {{kZoomKey, {{"english", kZoomKey}, {"french", "Pincez pour zoomer et faites glisser pour explorer."}}}};
    }
    void SetUp() override {
        TutorialManager::ResetForTests();
        LocalizationTest::SetUp();
        std::filesystem::create_directories(package_.path() / "Tutorials");
        std::ofstream(package_.path() / "Tutorials/zoom.json")
            << R"({"tutObject": ")" << TutorialTemplates::kBubble << R"(", "textDialog": ")" << kZoomKey
            << R"(", "saveOnDone": true})";
        // The record names its bubble by template, so the template has to be registered before a
        // frame lets an item create one. It needs the engine, hence its place after the base
        // set-up.
        TutorialTemplates::Register(engine().templates());
    }
    void TearDown() override {
        LocalizationTest::TearDown();
        TutorialManager::ResetForTests();
    }
};

TEST_F(TutorialDisplayLocalizedTest, TheBubbleShowsItsTextInTheCurrentLanguage) {
    // Called for its effect, with the result dropped. The wait below must succeed before texts are
    // looked up.
    LocalizationController::SqlDataManager();
    ASSERT_TRUE(WaitInstalled());
    LocalizationController::SetLanguage("French");
    TutorialLibrary library;
    auto zoom = library.Get("zoom");
    ASSERT_NE(zoom, nullptr);

    auto* target = engine::GameObject::Create("ZoomArea");
    target->AddComponent<engine::RectTransform>();
    auto* item = target->AddComponent<TutorialItem>();
    // Set before the first frame runs, as the item has its display after that frame.
    item->m_Data = zoom;
    RunFrames(1);

    // Null if the template built some other kind of display, so this also checks that the
    // localised one is used.
    auto* display = dynamic_cast<TutorialDisplayLocalized*>(item->TutObject());
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(display->textDialog);
    EXPECT_EQ(display->textDialog->text(), "Pincez pour zoomer et faites glisser pour explorer.");
    EXPECT_FALSE(display->textDialog->raycastTarget()) << "the bubble lets touches through";

    LocalizationController::SetLanguage("English");
    // Setup is run again after the language change, and the existing bubble must then show the
    // English text.
    display->Setup(zoom, target);
    EXPECT_EQ(display->textDialog->text(), kZoomKey);
}

// The tail of the skin's bubble picture (280 x 210) ends at 74, 194 from its top-left corner.
engine::Vec2 TailTip(const engine::RectTransform& bubble) {
    const auto corners = bubble.GetWorldCorners();
    // Corner 0 is bottom left and corner 2 top right, with y growing upwards, so 194 down from the
    // top is 16 up from the bottom. A 280 x 210 bubble with its bottom left at 0, 0 has its tip at
    // 74, 16. Scaling by the real width and height keeps this right for a resized bubble. The
    // multiplication comes first because 74 / 280 in integers is 0.
    return {corners[0].x + (corners[2].x - corners[0].x) * 74 / 280,
            corners[0].y + (corners[2].y - corners[0].y) * (210 - 194) / 210};
}

engine::Vec2 TopMiddle(const engine::RectTransform& target) {
    const auto corners = target.GetWorldCorners();
    return {(corners[1].x + corners[2].x) / 2, corners[1].y};
}

engine::RectTransform* Element(const char* name, engine::GameObject* parent, engine::Vec2 position,
                               engine::Vec2 size) {
    auto* rect = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

TEST_F(TutorialDisplayLocalizedTest, TheBubblesTailEndsOnTheTopEdgeOfItsTarget) {
    LocalizationController::SqlDataManager();
    ASSERT_TRUE(WaitInstalled());
    TutorialLibrary library;
    auto zoom = library.Get("zoom");
    ASSERT_NE(zoom, nullptr);
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::RectTransform* panel = Element("Panel", canvas, {0, 0}, {1080, 1920});
    // Placed off centre in both directions, so a bubble left in the middle of the canvas would
    // fail.
    engine::RectTransform* target = Element("HintButton", &panel->gameObject(), {-200, -500}, {160, 140});
    auto* item = target->gameObject().AddComponent<TutorialItem>();
    item->m_Data = zoom;
    RunFrames(1);
    auto* display = item->TutObject();
    ASSERT_NE(display, nullptr);
    auto* bubble = display->gameObject().GetComponent<engine::RectTransform>();
    ASSERT_NE(bubble, nullptr);
    EXPECT_NEAR(TailTip(*bubble).x, TopMiddle(*target).x, 0.5f);
    EXPECT_NEAR(TailTip(*bubble).y, TopMiddle(*target).y, 0.5f);
    const auto corners = bubble->GetWorldCorners();
    EXPECT_GT((corners[0].y + corners[2].y) / 2, TopMiddle(*target).y) << "the bubble sits above";

    // Set up again for another target, in a scaled panel of its own: the tail follows.
    engine::RectTransform* other = Element("Other", canvas, {300, 200}, {600, 400});
    // At half scale the 120 x 120 button covers 60 x 60 in the canvas, so placing the tail by the
    // target's unscaled numbers would miss its top edge.
    other->gameObject().transform().SetLocalScale({0.5f, 0.5f, 1});
    engine::RectTransform* radar = Element("RadarButton", &other->gameObject(), {100, -100}, {120, 120});
    // No frame runs before the checks: Setup has to place the bubble at once.
    display->Setup(zoom, &radar->gameObject());
    EXPECT_NEAR(TailTip(*bubble).x, TopMiddle(*radar).x, 0.5f);
    EXPECT_NEAR(TailTip(*bubble).y, TopMiddle(*radar).y, 0.5f);

    // A target that moves (a scrolled list) keeps the tail on it.
    other->SetAnchoredPosition({-250, 400});
    // Just the parent panel moved; the button's own anchored position is unchanged. The display
    // has to follow the target's world position during the frame, without another Setup.
    RunFrames(1);
    EXPECT_NEAR(TailTip(*bubble).x, TopMiddle(*radar).x, 0.5f);
    EXPECT_NEAR(TailTip(*bubble).y, TopMiddle(*radar).y, 0.5f);
}

}  // namespace
}  // namespace qm::localization::testing
