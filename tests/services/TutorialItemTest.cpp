/*
 * Checks how a TutorialItem on a UI element shows its tutorial's display, gives it up and reports
 * completion, along with the button-driven ways to complete one. A marker is put on a target under
 * a panel, a frame lets it start, and the test then follows the display, the item's isDone flag
 * and the manager's record of what was seen. These can differ, since a display may be completed
 * while its item stays undone. Frames matter: an item starts, and a destroyed display is gone,
 * only once a frame has run.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/Tutorial/ButtonTutorial.h"
#include "services/Tutorial/ShowNextTutorial.h"
#include "services/Tutorial/TutorialBaseScript.h"
#include "services/Tutorial/TutorialItem.h"
#include "tests/services/TutorialFixture.h"

namespace qm::testing {
namespace {

using engine::GameObject;

class TutorialItemTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        // Targets hang under this panel and not directly under the canvas, so a test can destroy a
        // whole screen and keep the canvas.
        panel_ = GameObject::Create("Panel", canvas_);
        panel_->AddComponent<engine::RectTransform>();
    }
    // A target element under the panel with a marker for data, started on the next frame.
    TutorialItem* Target(std::shared_ptr<const TutorialData> data, bool withButton = false) {
        auto* go = GameObject::Create("Target", panel_);
        go->AddComponent<engine::RectTransform>();
        image_ = go->AddComponent<engine::Image>();
        if (withButton) go->AddComponent<engine::Button>();
        auto* item = go->AddComponent<TutorialItem>();
        // Setting the fields after AddComponent is early enough, because the item does not start
        // until a frame runs.
        item->m_Data = std::move(data);
        item->imagesToDisable = {image_};
        return item;
    }

    GameObject* panel_ = nullptr;
    // Belongs to the target made last: each Target call overwrites it, so with two targets the
    // first one's image is no longer reachable here.
    engine::Image* image_ = nullptr;
};

TEST_F(TutorialItemTest, InitShowsTheDisplayBesideTheTargetAndDoneHandsTouchesBack) {
    auto zoom = Record("zoom");
    TutorialItem* item = Target(zoom);
    item->deactivateOnDone = true;
    int doneRaised = 0;
    engine::ScopedConnection c = item->onDoneThisTutorial.Connect([&] { ++doneRaised; });
    RunFrames(1);

    TutorialBaseScript* display = item->TutObject();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->gameObject().parent(), panel_) << "a sibling of the target";
    EXPECT_EQ(display->m_Data, zoom) << "the record is shared, not copied";
    EXPECT_EQ(display->textDialog->text(), "Text of zoom") << "the plain display does not localise";
    // Images listed in imagesToDisable stop being raycast targets while the display is up, and get
    // the flag back on done.
    EXPECT_FALSE(image_->raycastTarget());
    EXPECT_TRUE(TutorialManager::isShowing());

    item->DoneTutorial();
    EXPECT_TRUE(item->isDone);
    EXPECT_TRUE(image_->raycastTarget());
    EXPECT_EQ(doneRaised, 1);
    EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_FALSE(TutorialManager::isShowing());
    EXPECT_TRUE(TutorialManager::HasSeenTutorial(*zoom));
    RunFrames(1);
    EXPECT_EQ(item->TutObject(), nullptr) << "destroyed on done";

    // Calling done on a finished item has no further effect: neither the signal nor the analytics
    // event is repeated.
    item->DoneTutorial();
    EXPECT_EQ(doneRaised, 1);
    EXPECT_EQ(DoneEvents().size(), 1u);
}

TEST_F(TutorialItemTest, ASeenTutorialMarksTheItemDoneOnStartAndShowsNothing) {
    auto zoom = Record("zoom");
    // Completes the record without a display. With repeatTimes 1, a single completion is enough
    // for it to count as seen before the item starts.
    TutorialManager::CompleteTutorial(*zoom);
    TutorialItem* item = Target(zoom);
    item->deactivateOnDone = true;
    RunFrames(1);
    EXPECT_TRUE(item->isDone);
    EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_EQ(item->TutObject(), nullptr);
    EXPECT_TRUE(image_->raycastTarget());
}

TEST_F(TutorialItemTest, ARefusedItemShowsWhenItsInitIsCalledAgain) {
    auto zoom = Record("zoom");
    auto radar = Record("radar");
    TutorialItem* first = Target(zoom);
    TutorialItem* second = Target(radar);
    // Both items start in this frame and both records are unseen. The first takes the only display
    // slot, so the second is refused.
    RunFrames(1);
    ASSERT_NE(first->TutObject(), nullptr);
    EXPECT_EQ(second->TutObject(), nullptr);

    first->DoneTutorial();
    RunFrames(1);
    EXPECT_EQ(second->TutObject(), nullptr) << "not retried by itself";
    second->Init();
    EXPECT_NE(second->TutObject(), nullptr);
}

TEST_F(TutorialItemTest, ARepeatItemStaysUndoneUntilItsTutorialIsSeen) {
    // With repeatTimes 2, the first done brings the count to 1, which is not yet seen, so the
    // repeat item stays undone and can show again. The second brings it to 2.
    auto drag = Record("drag", 2);
    TutorialItem* item = Target(drag);
    item->isRepeatTutorial = true;
    RunFrames(1);
    item->DoneTutorial();
    EXPECT_FALSE(item->isDone);
    // Lets the first display go, so the one found after Init is a new one.
    RunFrames(1);
    item->Init();
    ASSERT_NE(item->TutObject(), nullptr) << "shown a second time";
    item->DoneTutorial();
    EXPECT_TRUE(TutorialManager::HasSeenTutorial(*drag));
    EXPECT_EQ(DoneEvents().size(), 2u);
}

TEST_F(TutorialItemTest, AButtonDialogCompletesOnAClickOfItsTarget) {
    auto scanner = Record("scanner", 1, kButtonBubble);
    TutorialItem* item = Target(scanner, /*withButton=*/true);
    RunFrames(1);
    // The item holds its display by the base type. The cast proves that the record's tutObject
    // picked the button template.
    auto* dialog = dynamic_cast<TutorialButtonDialog*>(item->TutObject());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_Button.get(), item->GetComponent<engine::Button>());

    item->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(TutorialManager::HasSeenTutorial(*scanner));
    EXPECT_TRUE(image_->raycastTarget());
    RunFrames(1);
    EXPECT_EQ(item->TutObject(), nullptr);
    // The dialog is gone by now, so this click must not count: the list below still holds a single
    // event.
    item->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(DoneEvents(), std::vector<std::string>{"Tutorial_Done_scanner"});
}

TEST_F(TutorialItemTest, AButtonTutorialCompletesItsMastersDisplay) {
    auto radar = Record("radar");
    TutorialItem* item = Target(radar, /*withButton=*/true);
    // Added before the first frame, so it is in place when the item starts and shows its display.
    item->gameObject().AddComponent<ButtonTutorial>();
    RunFrames(1);
    ASSERT_NE(item->TutObject(), nullptr);
    item->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(TutorialManager::HasSeenTutorial(*radar));
    EXPECT_FALSE(item->isDone) << "the button completes the display, not the item";
}

TEST_F(TutorialItemTest, AnUnexpectedlyDestroyedDisplayFreesTheSlot) {
    auto zoom = Record("zoom");
    TutorialItem* item = Target(zoom);
    RunFrames(1);
    ASSERT_NE(item->TutObject(), nullptr);
    // Destroys the display without going through done, so the item and the manager have to notice
    // the loss themselves.
    GameObject::Destroy(&item->TutObject()->gameObject());
    RunFrames(1);
    EXPECT_FALSE(TutorialManager::isShowing());
    EXPECT_FALSE(TutorialManager::CheckShowing(*zoom));
    EXPECT_FALSE(TutorialManager::HasSeenTutorial(*zoom)) << "not a completion";
    // The new record is unseen and requires nothing, so only an occupied slot could refuse it.
    EXPECT_TRUE(TutorialManager::CanShowTutorial(*Record("radar")));

    // The whole screen going takes the display with it the same way.
    item->Init();
    ASSERT_TRUE(TutorialManager::isShowing());
    GameObject::Destroy(panel_);
    RunFrames(1);
    EXPECT_FALSE(TutorialManager::isShowing());
}

TEST_F(TutorialItemTest, ShowNextTutorialShowsItsRecordWithoutAParent) {
    auto freeHint = Record("free_hint");
    auto* go = GameObject::Create("Next", canvas_);
    go->AddComponent<engine::Button>();
    go->AddComponent<ShowNextTutorial>()->tutorialData = freeHint;
    // No frame has run since the component was added, so it has to react to clicks from the moment
    // it is attached.
    go->GetComponent<engine::Button>()->onClick.Invoke();

    // No item holds this display, so it is looked up by the record's id, which falls back to the
    // name "free_hint".
    TutorialBaseScript* display = TutorialManager::ActiveTutorial("free_hint");
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->gameObject().parent(), nullptr);
    EXPECT_EQ(display->textDialog->text(), "Text of free_hint");
    // With no item to call done on, the display itself is told to complete.
    display->OnDoneTutorial();
    EXPECT_TRUE(TutorialManager::HasSeenTutorial(*freeHint));
}

}  // namespace
}  // namespace qm::testing
