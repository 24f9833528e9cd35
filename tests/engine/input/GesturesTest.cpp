/*
 * Feeds made-up pointer and wheel events to a headless engine and checks the fingers, taps,
 * pinches and pans that come out. Fed events show no effect until a frame runs, so the tests queue
 * input, call RunFrames and only then read gestures() or the journal. Input positions count y from
 * the top of a 1920 pixel high screen, while finger positions count it from the bottom, so moving
 * up gives a positive delta. Listen has to run before the input whose events a test wants to
 * journal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

// Journals every finger event as "<event> <index>".
struct GesturesTest : testing::HeadlessTest {
    // Filled by the handlers that Listen connects, and left empty in tests that never call it.
    std::vector<std::string> journal;
    std::vector<int> tapCounts;
    // Holds what Connect returns for as long as the fixture lives, instead of dropping it when
    // Listen ends.
    std::vector<ScopedConnection> connections;

    Gestures& gestures() { return engine().gestures(); }

    void Listen() {
        auto add = [this](GuardedEvent<Finger&>& ev, std::string name) {
            // The name is captured by copy because the handler outlives both this call and its
            // parameter.
            connections.emplace_back(ev.Connect([this, name](Finger& f) {
                journal.push_back(name + " " + std::to_string(f.index));
            }));
        };
        add(gestures().onFingerDown, "down");
        add(gestures().onFingerUpdate, "update");
        add(gestures().onFingerUp, "up");
        add(gestures().onFingerTap, "tap");
        // A second handler on the same event keeps tap counts apart, so journal entries stay a
        // plain name and index.
        connections.emplace_back(gestures().onFingerTap.Connect([this](Finger& f) { tapCounts.push_back(f.tapCount); }));
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
};

TEST_F(GesturesTest, ATapFiresDownUpdateUpTapInOrder) {
    Listen();
    Tap(500, 500);
    // Two updates appear because one fires in the frame of the press and another in the frame of
    // the release. The tap comes after the up, once the finger's whole path is known.
    EXPECT_EQ(journal, (std::vector<std::string>{"down 0", "update 0", "update 0", "up 0", "tap 0"}));
    RunFrames(1);
    // The finger is still listed in its release frame, so it takes one more frame for the list to
    // empty.
    EXPECT_TRUE(gestures().AllFingers().empty());
}

// Movement is judged in reference pixels, taken at 200 dpi. The 40 pixel wobble is 40 * 200 / 420,
// about 19, on the dense screen and still a tap, but a full 40 on the coarse one and no longer a
// tap. The 30 frame case fails on duration alone, as it doesn't move.
TEST_F(GesturesTest, TapDependsOnDurationAndMovementScaledByDpi) {
    struct Case {
        const char* name;
        float dpi;
        float movePixels;
        int heldFrames;
        bool tap;
    };
    const Case cases[] = {
        {"quick and still", 420, 0, 1, true},
        {"small wobble on a dense screen", 420, 40, 3, true},
        {"same wobble on a coarse screen", 200, 40, 3, false},
        {"drag", 420, 300, 5, false},
        {"long press", 420, 0, 30, false},
        {"down and up in one frame", 420, 0, 0, true},
    };
    Listen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine().device().SetDpi(c.dpi);
        journal.clear();
        PointerDown(500, 500);
        // With zero held frames the press, move and release all land in one frame, and the tap
        // must still be seen.
        if (c.heldFrames > 0) RunFrames(c.heldFrames);
        PointerMove(500 + c.movePixels, 500);
        PointerUp(500 + c.movePixels, 500);
        RunFrames(1);
        EXPECT_EQ(Count("tap 0"), c.tap ? 1 : 0);
        EXPECT_EQ(Count("up 0"), 1);
        // Three held frames give four updates, and zero held frames still give one.
        EXPECT_EQ(Count("update 0"), c.heldFrames + 1);  // from the press to the release
        RunSeconds(1);  // no double taps between cases
    }
}

TEST_F(GesturesTest, QuickTapsAtOneSpotCountUp) {
    Listen();
    Tap(300, 300);
    Tap(305, 300);
    Tap(900, 1500);  // elsewhere: a new count
    RunSeconds(1);
    Tap(900, 1500);  // too late: a new count
    // The second tap is 5 pixels from the first and counts as 2. Distance resets the count for the
    // third tap and the one second pause resets it for the fourth, although that one hits the same
    // spot.
    EXPECT_EQ(tapCounts, (std::vector<int>{1, 2, 1, 1}));
}

TEST_F(GesturesTest, TwoFingersPinchByTheRatioOfTheirSpread) {
    PointerDown(400, 960, 1);
    PointerDown(600, 960, 2);
    RunFrames(1);
    auto fingers = gestures().GetFingers();
    ASSERT_EQ(fingers.size(), 2u);
    // In the first frame there is no earlier spread to compare with, so the scale is neutral.
    EXPECT_FLOAT_EQ(gestures().GetPinchScale(fingers), 1);

    PointerMove(300, 960, 1);
    PointerMove(700, 960, 2);
    RunFrames(1);
    fingers = gestures().GetFingers();
    // The spread grows from 200 to 400 pixels within this frame, which gives 2. The scale is
    // relative to the previous frame and not to the start of the pinch.
    EXPECT_FLOAT_EQ(gestures().GetPinchScale(fingers), 2);
    EXPECT_EQ(gestures().GetScreenCenter(fingers), (Vec2{500, 960}));
    // The delta is the mean over the fingers, so -100 and +100 in x cancel out.
    EXPECT_EQ(gestures().GetScreenDelta(fingers), (Vec2{0, 0}));

    PointerMove(350, 860, 1);  // both move up by 100 and close in
    PointerMove(650, 860, 2);
    RunFrames(1);
    fingers = gestures().GetFingers();
    // The spread shrinks from 400 to 300, so 300 / 400 = 0.75.
    EXPECT_FLOAT_EQ(gestures().GetPinchScale(fingers), 0.75f);
    EXPECT_EQ(gestures().GetScreenDelta(fingers), (Vec2{0, 100}));
}

TEST_F(GesturesTest, WheelStepsAndCtrlDragEmulateThePinch) {
    InputEvent wheel;
    wheel.type = InputEvent::Type::Wheel;
    wheel.position = {200, 300};
    wheel.wheelSteps = 2;
    Feed(wheel);
    RunFrames(1);
    // An empty finger list asks for the wheel's pinch. Each step multiplies by 1.1, so two steps
    // give 1.1 * 1.1 = 1.21, and one step back divides by 1.1.
    EXPECT_NEAR(gestures().GetPinchScale({}), 1.21f, 1e-5f);
    EXPECT_EQ(gestures().GetScreenCenter({}), (Vec2{200, 1620}));  // about the pointer
    wheel.wheelSteps = -1;
    Feed(wheel);
    RunFrames(1);
    EXPECT_NEAR(gestures().GetPinchScale({}), 1 / 1.1f, 1e-5f);
    RunFrames(1);
    // Wheel zoom lasts a single frame, so without new steps the scale returns to 1.
    EXPECT_FLOAT_EQ(gestures().GetPinchScale({}), 1);

    // Ctrl held: dragging up 200 reference pixels (420 at 420 dpi) doubles, without panning.
    InputEvent down;
    down.type = InputEvent::Type::PointerDown;
    down.position = {500, 1000};
    down.ctrl = true;
    Feed(down);
    RunFrames(1);
    InputEvent move = down;
    move.type = InputEvent::Type::PointerMove;
    move.position = {500, 580};
    Feed(move);
    RunFrames(1);
    auto fingers = gestures().GetFingers();
    ASSERT_EQ(fingers.size(), 1u);
    EXPECT_NEAR(gestures().GetPinchScale(fingers), 2, 1e-4f);
    EXPECT_EQ(gestures().GetScreenDelta(fingers), (Vec2{0, 0}));
    // The centre stays at the press point, 1920 - 1000 = 920, and not at the finger's present
    // height of 1340, so the zoom keeps its anchor during the drag.
    EXPECT_EQ(gestures().GetScreenCenter(fingers), (Vec2{500, 920}));

    move.ctrl = false;  // the same drag without ctrl pans
    move.position = {500, 160};
    Feed(move);
    RunFrames(1);
    // The finger list from the earlier frame is reused here, because a finger that stays down
    // keeps its object and is updated in place.
    EXPECT_FLOAT_EQ(gestures().GetPinchScale(fingers), 1);
    EXPECT_EQ(gestures().GetScreenDelta(fingers), (Vec2{0, 420}));
}

TEST_F(GesturesTest, GuiHitTestMarksFingersAndTheWheel) {
    // The top 500 pixels are UI (bottom-left y above 1420).
    gestures().SetUiHitTest([](Vec2 p) { return p.y > 1420; });
    PointerDown(100, 100, 1);   // on the UI
    PointerDown(100, 1500, 2);  // on the scene
    RunFrames(1);
    auto all = gestures().GetFingers();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0]->startedOverGui);
    EXPECT_TRUE(all[0]->isOverGui);
    EXPECT_FALSE(all[1]->startedOverGui);

    PointerMove(100, 1000, 1);  // leaves the UI
    RunFrames(1);
    // startedOverGui is fixed at the press, while isOverGui follows the finger from frame to
    // frame.
    EXPECT_TRUE(all[0]->startedOverGui);
    EXPECT_FALSE(all[0]->isOverGui);
    // Passing true leaves out fingers that started over the UI, even one that has since moved onto
    // the scene.
    auto sceneFingers = gestures().GetFingers(true);
    ASSERT_EQ(sceneFingers.size(), 1u);
    EXPECT_EQ(sceneFingers[0]->index, 2);

    InputEvent wheel;
    wheel.type = InputEvent::Type::Wheel;
    wheel.position = {100, 100};
    wheel.wheelSteps = 1;
    PointerUp(100, 1000, 1);
    PointerUp(100, 1500, 2);
    RunFrames(1);
    Feed(wheel);
    RunFrames(1);
    EXPECT_FLOAT_EQ(gestures().GetPinchScale({}), 1);  // the wheel scrolls the UI instead

    gestures().SetUiHitTest([](Vec2) -> bool { throw std::runtime_error("hit test broke"); });
    PointerDown(10, 10);
    RunFrames(1);
    // A hit test that throws counts as not over the UI, and the exception goes to the log instead
    // of ending the frame.
    EXPECT_FALSE(gestures().GetFingers()[0]->startedOverGui);
    EXPECT_TRUE(log_.Contains("hit test broke", LogType::Exception));
}

TEST_F(GesturesTest, AThrowingHandlerDoesNotStopTheOthers) {
    auto c1 = gestures().onFingerDown.Connect([](Finger&) { throw std::runtime_error("handler broke"); });
    int calls = 0;
    auto c2 = gestures().onFingerDown.Connect([&](Finger&) { ++calls; });
    Tap(10, 10);
    // The throwing handler was connected first, so this count shows that the event carries on to
    // later handlers.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log_.Contains("handler broke", LogType::Exception));
}

TEST_F(GesturesTest, WorldPositionGoesThroughTheCamera) {
    auto* go = GameObject::Create("camera");
    go->transform().SetPosition({3, 4, -10});
    auto* camera = go->AddComponent<Camera>();
    PointerDown(540, 960);  // the screen centre
    RunFrames(1);
    Finger* f = gestures().GetFingers()[0];
    // The camera stands at z -10, so a depth of 10 from the screen centre lands on (3, 4, 0).
    Vec3 w = f->GetWorldPosition(10, camera);
    EXPECT_NEAR(w.x, 3, 1e-4f);
    EXPECT_NEAR(w.y, 4, 1e-4f);
    Vec3 viaMain = f->GetWorldPosition(10);
    EXPECT_NEAR(viaMain.x, 3, 1e-4f);

    GameObject::Destroy(go);
    // The destroyed camera is gone only after a frame has run. The pointer is still down, so the
    // finger is there to be asked again.
    RunFrames(1);
    f = gestures().GetFingers()[0];
    // With no camera left the call returns the screen position with the distance as z, and logs an
    // error.
    EXPECT_EQ(f->GetWorldPosition(10), (Vec3{540, 960, 10}));
    EXPECT_TRUE(log_.Contains("no camera", LogType::Error));
}

}  // namespace
}  // namespace engine
