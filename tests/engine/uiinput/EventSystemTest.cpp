/*
 * Checks how pointer presses find their target and what the target receives: draw order across
 * siblings and canvases, CanvasGroup flags, bubbling to a parent, exceptions, and objects that
 * vanish during a press. The tests build overlapping boxes, feed presses through the fixture's
 * Down, Up and Click, and observe the result either as a click count or as an ordered log of
 * handler calls. Each of those helpers runs a frame after feeding its input, so the results can be
 * read straight after the call.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/input/Finger.h"
#include "engine/input/Gestures.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "tests/engine/uiinput/UiFixture.h"

namespace engine {
namespace {

using testing::UiTest;

// Counts the clicks of one button. Watch captures this, so the object has to stay where it is once
// it is watching.
struct Clicks {
    int count = 0;
    ScopedConnection connection;
    void Watch(Button* b) { connection = b->onClick.Connect([this] { ++count; }); }
};

// Logs the pointer events it receives, by name.
struct PointerSpy : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    explicit PointerSpy(std::vector<std::string>& log) : log_(log) {}
    void OnPointerDown(PointerEventData&) override { log_.push_back(gameObject().name() + ".down"); }
    void OnPointerUp(PointerEventData&) override { log_.push_back(gameObject().name() + ".up"); }
    void OnPointerClick(PointerEventData&) override { log_.push_back(gameObject().name() + ".click"); }
    // A reference, so several spies can share one vector and show the order of events across
    // objects. The vector has to outlive the events sent here.
    std::vector<std::string>& log_;
};

// Sibling order decides within a canvas, and sorting order decides between canvases.
TEST_F(UiTest, ClickGoesToTheTopMostButtonOnly) {
    // Later siblings draw over earlier ones; a canvas with a higher sorting order draws over
    // a lower one even when it was made first.
    Canvas* front = MakeCanvas("Front", 10);
    std::swap(front, canvas);  // Box() now builds in the front canvas
    auto* topOfAll = Box("TopOfAll", nullptr, {500, 500, 100, 100})->AddComponent<Button>();
    // Swaps the fixture's own canvas back, so the next three buttons land on the one with sorting
    // order 0.
    std::swap(front, canvas);
    auto* lower = Box("Lower", nullptr, {100, 100, 300, 300})->AddComponent<Button>();
    auto* upper = Box("Upper", nullptr, {200, 200, 300, 300})->AddComponent<Button>();
    auto* under = Box("Under", nullptr, {450, 450, 300, 300})->AddComponent<Button>();
    Clicks l, u, t, n;
    l.Watch(lower);
    u.Watch(upper);
    t.Watch(topOfAll);
    n.Watch(under);
    RunFrames(1);

    // Lower covers 100 to 400 and Upper 200 to 500 on both axes, so 250 lies in both while 150
    // below lies in Lower alone.
    Click({250, 250});  // overlap of lower and upper
    EXPECT_EQ(l.count, 0);
    EXPECT_EQ(u.count, 1);
    Click({150, 150});  // lower alone
    EXPECT_EQ(l.count, 1);
    Click({550, 550});  // the front canvas covers the later-made one
    EXPECT_EQ(t.count, 1);
    EXPECT_EQ(n.count, 0);

    // Both buttons under the point are returned, the top one first, although only the first of
    // them gets the click. Upper ends at 500 and is not among them.
    auto hits = events->RaycastAll({550, 550});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.get(), &topOfAll->gameObject());
    EXPECT_EQ(hits[1].gameObject.get(), &under->gameObject());
    EXPECT_TRUE(events->IsPointerOverGameObject({150, 150}));
    EXPECT_FALSE(events->IsPointerOverGameObject({1000, 1800}));
}

// The two flags differ in what happens to the press: without blocksRaycasts it falls through to
// the button behind, while without interactable it is swallowed and neither button clicks.
TEST_F(UiTest, CanvasGroupsGateRaycastsAndInteraction) {
    struct Case {
        const char* label;
        bool blocksRaycasts;
        bool interactable;
        int expectTop;
        int expectBottom;
    };
    const Case cases[] = {
        {"plain group", true, true, 1, 0},
        {"transparent to raycasts", false, true, 0, 1},
        {"not interactable still blocks", true, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto* bottom = Box("Bottom", nullptr, {100, 100, 200, 200})->AddComponent<Button>();
        // The panel has no Image, so it is no target itself and only the button inside it can
        // cover Bottom. With the panel at (0, 0), Top and Bottom fill the same screen rectangle.
        auto* panel = Box("Panel", nullptr, {0, 0, 400, 400}, false);
        auto* group = panel->AddComponent<CanvasGroup>();
        group->SetBlocksRaycasts(c.blocksRaycasts);
        group->SetInteractable(c.interactable);
        auto* top = Box("Top", panel, {100, 100, 200, 200})->AddComponent<Button>();
        Clicks b, t;
        b.Watch(bottom);
        t.Watch(top);
        Click({200, 200});
        EXPECT_EQ(t.count, c.expectTop);
        EXPECT_EQ(b.count, c.expectBottom);
        // The button's own flag is never touched here, so this result comes from the group above
        // it.
        EXPECT_EQ(top->IsInteractable(), c.interactable);
        // The next case puts its buttons in the same place. Leftovers from this one would take
        // part in its raycast, so they are destroyed and a frame is run.
        GameObject::Destroy(&bottom->gameObject());
        GameObject::Destroy(panel);
        RunFrames(1);
    }
}

TEST_F(UiTest, NonInteractableButtonIgnoresClicksAndLooksDisabled) {
    auto* go = Box("Button", nullptr, {100, 100, 200, 100});
    auto* button = go->AddComponent<Button>();
    Clicks c;
    c.Watch(button);
    button->SetInteractable(false);
    RunFrames(1);
    Click({150, 150});
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    // The button tints the Image on its own object, so the disabled look is read from that image's
    // alpha.
    EXPECT_FLOAT_EQ(go->GetComponent<Image>()->color().a, button->colors().disabledColor.a);

    button->SetInteractable(true);
    RunFrames(1);
    EXPECT_FLOAT_EQ(go->GetComponent<Image>()->color().a, 1.f);
    Click({150, 150});
    EXPECT_EQ(c.count, 1);
}

// The release is delivered to the object that took the press, wherever the pointer is by then. A
// click follows only if the release also lands on that object.
TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheSameHandler) {
    std::vector<std::string> log;
    auto* a = Box("A", nullptr, {0, 0, 200, 200});
    a->AddComponent<PointerSpy>(log);
    auto* label = Box("Label", a, {50, 50, 50, 50});  // a plain graphic: events bubble to A
    (void)label;
    Box("B", nullptr, {300, 0, 200, 200})->AddComponent<PointerSpy>(log);
    RunFrames(1);

    // (75, 75) lies on Label, which spans 50 to 100 and has no handlers, so all three events reach
    // A through its child.
    Click({75, 75});
    EXPECT_EQ(log, (std::vector<std::string>{"A.down", "A.up", "A.click"}));
    log.clear();
    Down({100, 100});
    Up({400, 100});  // released over B: no click for anyone
    // B has a spy too, so its absence from the log shows that it got neither the release nor a
    // click.
    EXPECT_EQ(log, (std::vector<std::string>{"A.down", "A.up"}));
}

TEST_F(UiTest, AThrowingHandlerIsContained) {
    struct Thrower : Component, IPointerDownHandler {
        void OnPointerDown(PointerEventData&) override { throw std::runtime_error("handler broke"); }
    };
    auto* go = Box("Button", nullptr, {0, 0, 200, 200});
    go->AddComponent<Thrower>();
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    auto c = button->onClick.Connect([&] {
        // The count goes up before the throw, so the first click is still counted. The second
        // click returns normally and shows that the listener stayed connected.
        if (++clicks == 1) throw std::runtime_error("listener broke");
    });
    RunFrames(1);
    Click({100, 100});  // the thrower on the same object does not stop the button
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log_.Contains("handler broke", LogType::Exception));
    EXPECT_TRUE(log_.Contains("listener broke", LogType::Exception));
    // Thrower throws on this press as well, and the click still gets through.
    Click({100, 100});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, ObjectsGoneMidGestureAreSafe) {
    std::vector<std::string> log;
    auto* a = Box("A", nullptr, {0, 0, 200, 200});
    a->AddComponent<PointerSpy>(log);
    RunFrames(1);
    Down({100, 100});
    GameObject::Destroy(a);
    RunFrames(1);
    Up({100, 100});
    // The release finds its pressed object gone, so neither an up nor a click is logged.
    EXPECT_EQ(log, std::vector<std::string>{"A.down"});

    // A handler that switches the event system off: the press is cancelled, not clicked.
    struct Switcher : Component, IPointerDownHandler {
        void OnPointerDown(PointerEventData&) override { EventSystem::current()->SetEnabled(false); }
    };
    auto* b = Box("B", nullptr, {0, 0, 200, 200});
    b->AddComponent<Switcher>();
    b->AddComponent<PointerSpy>(log);
    RunFrames(1);
    log.clear();
    Down({100, 100});
    EXPECT_EQ(EventSystem::current(), nullptr);
    // Both entries are there before the pointer is released: the spy still gets the press that
    // Switcher interrupted, and the cancellation sends the matching up without a click.
    EXPECT_EQ(log, (std::vector<std::string>{"B.down", "B.up"}));
    Up({100, 100});
    events->SetEnabled(true);
    EXPECT_EQ(EventSystem::current(), events);
}

TEST_F(UiTest, FingersKnowWhetherTheyStartedOverTheUi) {
    Box("Panel", nullptr, {0, 0, 500, 500});
    RunFrames(1);
    std::vector<bool> overGui;
    // The flag is read inside the callback, so it has to be set before onFingerDown fires.
    auto c = engine().gestures().onFingerDown.Connect([&](Finger& f) { overGui.push_back(f.startedOverGui); });
    Click({100, 100});
    Click({800, 1500});
    EXPECT_EQ(overGui, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace engine
