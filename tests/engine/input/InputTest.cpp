/*
 * Checks how Input turns a queue of raw events into per-frame state for keys, the mouse button,
 * pointers, text and the wheel. The table tests feed a whole sequence before one frame, read the
 * state, run a second frame without events and read it again, which separates one-frame edges from
 * lasting state. Both tables share the engine's single Input, so Reset runs before each case to
 * keep a held key or button from leaking into the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

using T = InputEvent::Type;

InputEvent KeyEvent(T type, std::string key) {
    InputEvent e;
    e.type = type;
    e.key = std::move(key);
    return e;
}

InputEvent PointerEvent(T type, float x, float y, int id = 0) {
    InputEvent e;
    e.type = type;
    e.position = {x, y};
    e.pointerId = id;
    return e;
}

// The edges and the held state are compared together, since a press and release within one frame
// gives both edges with held already false.
struct Triple {
    bool down, held, up;
    bool operator==(const Triple&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print readable values when a
// comparison fails.
void PrintTo(const Triple& t, std::ostream* os) { *os << "{down " << t.down << ", held " << t.held << ", up " << t.up << "}"; }

struct SequenceCase {
    const char* name;
    // Fed in order before the first frame. Nothing is fed before the second, so afterFrame2 shows
    // what carries over.
    std::vector<InputEvent> frame1;
    Triple afterFrame1;
    Triple afterFrame2;
};

struct InputTest : testing::HeadlessTest {
    Input& in() { return engine().input(); }
    Triple Key(const char* k) { return {in().GetKeyDown(k), in().GetKey(k), in().GetKeyUp(k)}; }
    Triple Mouse() { return {in().GetMouseButtonDown(0), in().GetMouseButton(0), in().GetMouseButtonUp(0)}; }
};

// A key goes down and up at most once per frame. For down, up, down the first frame reports {true,
// false, true}, and the second press is kept for the next frame, which reports {true, true,
// false}. A repeated down without an up adds no new edge, and an up without a down is ignored.
TEST_F(InputTest, KeySequencesInOneFrameKeepTheirMeaning) {
    const std::vector<SequenceCase> cases = {
        {"press", {KeyEvent(T::KeyDown, "a")}, {true, true, false}, {false, true, false}},
        {"press and release", {KeyEvent(T::KeyDown, "a"), KeyEvent(T::KeyUp, "a")}, {true, false, true}, {false, false, false}},
        {"repeat is one press", {KeyEvent(T::KeyDown, "a"), KeyEvent(T::KeyDown, "a")}, {true, true, false}, {false, true, false}},
        {"release without press", {KeyEvent(T::KeyUp, "a")}, {false, false, false}, {false, false, false}},
        {"second press waits a frame",
         {KeyEvent(T::KeyDown, "a"), KeyEvent(T::KeyUp, "a"), KeyEvent(T::KeyDown, "a")},
         {true, false, true}, {true, true, false}},
        {"names ignore case", {KeyEvent(T::KeyDown, "A")}, {true, true, false}, {false, true, false}},
        {"other keys do not count", {KeyEvent(T::KeyDown, "b")}, {false, false, false}, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        in().Reset();
        for (const auto& e : c.frame1) Feed(e);
        RunFrames(1);
        EXPECT_EQ(Key("a"), c.afterFrame1);
        RunFrames(1);
        EXPECT_EQ(Key("a"), c.afterFrame2);
    }
}

// Same rules as for keys, with a pointer as the source. Moving without a press leaves the button
// up, and a touch with id 3 drives mouse button 0 just as the mouse does.
TEST_F(InputTest, PointerSequencesDriveTheMouseButton) {
    const std::vector<SequenceCase> cases = {
        {"press", {PointerEvent(T::PointerDown, 10, 20)}, {true, true, false}, {false, true, false}},
        {"click in one frame",
         {PointerEvent(T::PointerDown, 10, 20), PointerEvent(T::PointerUp, 10, 20)},
         {true, false, true}, {false, false, false}},
        {"second click waits a frame",
         {PointerEvent(T::PointerDown, 10, 20), PointerEvent(T::PointerUp, 10, 20), PointerEvent(T::PointerDown, 30, 40)},
         {true, false, true}, {true, true, false}},
        {"hover is no press", {PointerEvent(T::PointerMove, 10, 20)}, {false, false, false}, {false, false, false}},
        {"release without press", {PointerEvent(T::PointerUp, 10, 20)}, {false, false, false}, {false, false, false}},
        {"a touch stands in for the mouse", {PointerEvent(T::PointerDown, 10, 20, 3)}, {true, true, false}, {false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        in().Reset();
        for (const auto& e : c.frame1) Feed(e);
        RunFrames(1);
        EXPECT_EQ(Mouse(), c.afterFrame1);
        RunFrames(1);
        EXPECT_EQ(Mouse(), c.afterFrame2);
    }
}

TEST_F(InputTest, PositionsTurnToBottomLeftOriginAndFollowTheScreenHeight) {
    PointerDown(100, 200);
    RunFrames(1);
    // The screen is 1920 pixels high, so y becomes 1920 - 200 = 1720.
    EXPECT_EQ(in().mousePosition(), (Vec2{100, 1720}));
    ASSERT_EQ(in().pointers().size(), 1u);
    EXPECT_EQ(in().pointers()[0].position, (Vec2{100, 1720}));

    engine().device().SetScreenSize(800, 1000);
    PointerMove(50, 100);
    RunFrames(1);
    // The flip uses the height in force when the event is handled: 1000 - 100 = 900 after the
    // resize.
    EXPECT_EQ(in().mousePosition(), (Vec2{50, 900}));

    PointerUp(50, 100);
    PointerMove(70, 0);  // hovering after the release
    // Two frames are needed because a released pointer stays listed through its release frame and
    // is dropped in the next.
    RunFrames(2);
    EXPECT_TRUE(in().pointers().empty());
    // The hover move came in the same frame as the release and is discarded, not delayed, so the
    // position is still that of the release after two frames. The same move sent later does count.
    EXPECT_EQ(in().mousePosition(), (Vec2{50, 900}));
    PointerMove(70, 0);
    RunFrames(1);
    EXPECT_EQ(in().mousePosition(), (Vec2{70, 1000}));
}

TEST_F(InputTest, TouchesAreTrackedByIdInPressOrder) {
    PointerDown(10, 10, 2);
    PointerDown(20, 20, 1);
    RunFrames(1);
    ASSERT_EQ(in().touchCount(), 2);
    // The list keeps press order and isn't sorted by id, so 2 comes before 1.
    EXPECT_EQ(in().pointers()[0].id, 2);
    EXPECT_EQ(in().pointers()[1].id, 1);
    EXPECT_TRUE(in().pointers()[1].down);

    PointerMove(30, 30, 1);
    PointerMove(99, 99, 7);  // a touch that never went down
    PointerUp(10, 10, 2);
    RunFrames(1);
    ASSERT_NE(in().FindPointer(1), nullptr);
    // The down flag covers only the frame of the press, although the touch is still held.
    EXPECT_FALSE(in().FindPointer(1)->down);
    EXPECT_EQ(in().FindPointer(1)->position, (Vec2{30, 1890}));
    // A released touch can still be found in this frame so that callers can see its up flag. The
    // touch count falls one frame later.
    EXPECT_TRUE(in().FindPointer(2)->up);
    // A move for an id without a press creates no pointer.
    EXPECT_EQ(in().FindPointer(7), nullptr);
    RunFrames(1);
    EXPECT_EQ(in().touchCount(), 1);
}

TEST_F(InputTest, TextWheelAndCtrlLastOneFrame) {
    InputEvent text;
    text.type = T::Text;
    text.text = "h";
    Feed(text);
    text.text = "\xC3\xA9";
    Feed(text);
    InputEvent wheel;
    wheel.type = T::Wheel;
    wheel.wheelSteps = 1;
    wheel.ctrl = true;
    Feed(wheel);
    Feed(wheel);
    RunFrames(1);
    // Text events of one frame are joined in arrival order, and a character of two UTF-8 bytes
    // passes through unchanged.
    EXPECT_EQ(in().inputString(), "h\xC3\xA9");
    // The same wheel event is fed twice, so the steps add up to 1 + 1 = 2.
    EXPECT_FLOAT_EQ(in().wheelDelta(), 2);
    EXPECT_TRUE(in().ctrlHeld());
    RunFrames(1);
    EXPECT_EQ(in().inputString(), "");
    EXPECT_FLOAT_EQ(in().wheelDelta(), 0);
    EXPECT_TRUE(in().ctrlHeld());  // no event said otherwise

    Feed(PointerEvent(T::PointerMove, 1, 1));
    RunFrames(1);
    // The move event carries no ctrl flag, and the state follows the latest event, so this alone
    // releases ctrl.
    EXPECT_FALSE(in().ctrlHeld());
}

TEST_F(InputTest, AKeyEventWithoutANameIsLoggedAndSkipped) {
    Feed(KeyEvent(T::KeyDown, ""));
    Feed(KeyEvent(T::KeyDown, "space"));
    RunFrames(1);
    EXPECT_TRUE(log_.Contains("without a key name", LogType::Error));
    // The nameless event is dropped by itself, and the valid one queued behind it still takes
    // effect.
    EXPECT_TRUE(in().GetKeyDown("space"));
}

}  // namespace
}  // namespace engine
