/*
 * Checks the visual answers to play: the wrong-tap mark, the bubbles on wanted entries, the
 * owned-item counter, the radar marks and the guiding hand. Most tests open the fixture stage,
 * call the game objects directly and advance time themselves, while the last one sends real taps.
 * A bubble has to survive the release of the tap that opened it, so the order of OnIconClick and
 * onGlobalClick matters throughout.
 */
#include <gtest/gtest.h>

#include "data/Const.h"
#include "data/User.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/CameraZoom.h"
#include "game/DragGuide.h"
#include "game/FindHiddenObjectRuler.h"
#include "game/HiddenObject.h"
#include "game/HintCounterBoard.h"
#include "game/RadarPowerup.h"
#include "game/StagePictureSetup.h"
#include "game/WantedHiddenObjectDisplay.h"
#include "game/WrongMark.h"
#include "tests/game/PlayFixture.h"

namespace qm::testing {
namespace {

using FeedbackTest = PlayTest;

TEST_F(FeedbackTest, TheWrongMarkEmptiesLinearlyAndCallsBackAsItGoes) {
    auto* mark = WrongMark::Create({0, 0, 0}, 10);
    // Taken while the mark exists, so the last check can ask whether it is gone without touching a
    // deleted object.
    engine::Ref<WrongMark> ref(mark);
    int ended = 0;
    mark->Show([&] { ++ended; });
    // The expected values fit a countdown of 1.5 s: 0.75 s leaves half, 1.45 s has not ended it
    // and 1.55 s has.
    RunSeconds(0.75);
    EXPECT_NEAR(mark->countdownFill(), 0.5f, 0.03f);
    RunSeconds(0.7);
    EXPECT_EQ(ended, 0);
    RunSeconds(0.1);
    EXPECT_EQ(ended, 1);
    RunFrames(1);
    EXPECT_FALSE(ref) << "the mark removes itself";
}

TEST_F(FeedbackTest, AnIconOpensItsBubbleWhichTheNextReleaseCloses) {
    auto& view = Open();
    auto* cup = view.ruler->GetWantedEntry("cup");
    auto* key = view.ruler->GetWantedEntry("key");
    cup->OnIconClick();
    EXPECT_TRUE(cup->IsHintBubbleShowing());
    view.ruler->onGlobalClick();  // the release of the same tap
    EXPECT_TRUE(cup->IsHintBubbleShowing());
    // Opening key's bubble closes cup's. Of the two global clicks that follow, the first counts as
    // the release of the opening tap and is ignored, and the second closes the bubble.
    key->OnIconClick();
    EXPECT_FALSE(cup->IsHintBubbleShowing()) << "one bubble at a time";
    EXPECT_TRUE(key->IsHintBubbleShowing());
    view.ruler->onGlobalClick();
    view.ruler->onGlobalClick();  // a later tap anywhere
    EXPECT_FALSE(key->IsHintBubbleShowing());

    std::vector<std::string> asked;
    engine::ScopedConnection c =
        view.ruler->onWantedItemClick.Connect([&](const HiddenObjectData& d) { asked.push_back(d.sprite_name); });
    key->OnIconClick();
    key->OnHintBubbleClick();
    EXPECT_EQ(asked, std::vector<std::string>{"key"});
    EXPECT_FALSE(key->IsHintBubbleShowing());
}

TEST_F(FeedbackTest, NoBubbleOpensForAFoundEntryOrWhileAHintShows) {
    auto& view = Open();
    auto* cup = view.ruler->GetWantedEntry("cup");
    cup->OnCorrect();
    cup->OnIconClick();
    EXPECT_FALSE(cup->IsHintBubbleShowing());
    // A showing hint blocks bubbles on entries that are still wanted too: key is not found, yet
    // its click opens nothing.
    ASSERT_TRUE(view.ruler->ShowHint());
    auto* key = view.ruler->GetWantedEntry("key");
    key->OnIconClick();
    EXPECT_FALSE(key->IsHintBubbleShowing());
}

TEST_F(FeedbackTest, TheCounterFollowsTheOwnedAmount) {
    auto* button = engine::GameObject::Create("Hint");
    auto* counter = HintCounterBoard::Create(*button, Const::itemHintId);
    RunFrames(1);
    // Adds the difference, so exactly 1 is owned whatever the user starts with: with 3 owned this
    // adds -2.
    User::AddItemById(Const::itemHintId, 1 - User::GetItemOwnedAmount(Const::itemHintId));
    EXPECT_EQ(counter->counterText()->text(), "1");
    EXPECT_TRUE(counter->counterBoard()->activeSelf());
    EXPECT_FALSE(counter->plusBtn()->activeSelf());
    User::AddItemById(Const::itemHintId, -1);
    EXPECT_EQ(counter->counterText()->text(), "0");
    EXPECT_FALSE(counter->counterBoard()->activeSelf());
    EXPECT_TRUE(counter->plusBtn()->activeSelf());
    // Another item's change is not its business.
    User::AddItemById(Const::itemRadarId, 5);
    EXPECT_EQ(counter->counterText()->text(), "0");
}

TEST_F(FeedbackTest, TheRadarMarksUnhintedObjectsAndExaminesAtMostTenColliders) {
    std::vector<FixtureObject> many;
    // Twelve objects stand 0.25 apart from x -1.5 to 1.25, two more than a scan may examine, so
    // the limit is really reached.
    for (int i = 0; i < 12; ++i) many.push_back({"obj" + std::to_string(i), -1.5f + 0.25f * i, 0});
    WriteStage(many);
    auto& view = Open();
    ASSERT_TRUE(view.ruler->ShowHint());
    HiddenObject* hinted = view.ruler->currentHintingItem();
    view.radar->Scan({0, 0, 0}, [] {});
    RunFrames(1);
    EXPECT_EQ(view.radar->lastExamined(), RadarPowerup::kMaxResults);
    EXPECT_FALSE(hinted->IsRadarMarkShowing());
    int marked = 0;
    for (auto* o : view.picture->HiddenObjects()) marked += o->IsRadarMarkShowing() ? 1 : 0;
    // Only bounds are checked, because the hinted object may be among the ten examined and stays
    // unmarked, which lowers the count.
    EXPECT_GT(marked, 0);
    EXPECT_LE(marked, static_cast<int>(RadarPowerup::kMaxResults));
}

TEST_F(FeedbackTest, TheHandRestsOnTheHintedObjectUntilHidden) {
    auto& view = Open();
    ASSERT_TRUE(view.ruler->ShowHint());
    const engine::Vec3 at = view.ruler->currentHintingItem()->transform().position();
    RunSeconds(2.5);
    const engine::Vec3 hand = view.dragGuide->handGuide()->transform().position();
    EXPECT_NEAR(hand.x, at.x, 1e-4f);
    EXPECT_NEAR(hand.y, at.y, 1e-4f);
    view.dragGuide->HideDragGuide();
    EXPECT_FALSE(view.dragGuide->handGuide()->activeSelf());
}

}  // namespace
}  // namespace qm::testing

namespace qm::testing {
namespace {

// Through the real input path: the strip takes its own taps, and the picture under it stays
// untouched.
TEST_F(FeedbackTest, ATapOnTheWantedStripNeverReachesThePicture) {
    auto& view = Open();
    // The picture fills the screen, so it lies under the strip.
    RunFrames(2);
    auto* cup = view.ruler->GetWantedEntry("cup");
    const engine::Vec2 icon = cup->icon()->GetComponent<engine::RectTransform>()->ScreenCenterTopLeft();
    // The icon's centre is measured from the top of the screen and ScreenToWorldPoint takes y from
    // the bottom, hence the subtraction: y 1700 becomes 220.
    const engine::Vec3 under = view.camera->ScreenToWorldPoint({icon.x, 1920 - icon.y, 10});
    // Guards the premise of the test: if this point were outside the picture, the checks for no
    // cooldown and no find would pass without proving anything.
    ASSERT_NE(view.ruler->GetItemAtWorldPoint({under.x, under.y}).result, TapResult::Outside)
        << "the picture lies under the icon";
    Tap(icon.x, icon.y);
    EXPECT_TRUE(cup->IsHintBubbleShowing()) << "the release of the opening tap keeps it open";
    EXPECT_FALSE(view.ruler->IsWrongClickCooldown());
    EXPECT_TRUE(User::GetStageSave(Stage()).foundHiddenObjects.empty());
    TapWorld(1.5f, 1.2f);
    EXPECT_FALSE(cup->IsHintBubbleShowing()) << "the next tap anywhere closes it";
}

}  // namespace
}  // namespace qm::testing
