/*
 * Builds SDL events by hand, passes them to the pump's Handle and checks what reaches Input and
 * Application, without needing a real window. Key, pointer, text and wheel events can be read from
 * Input only after a frame has run, whereas window and app events change the Application at once.
 * The helpers zero the whole event first, so fields a test doesn't set hold zero.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/SdlEventPump.h"
#include "engine/platform/Application.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

struct SdlEventPumpTest : testing::HeadlessTest {
    // Created on first use and then kept, because the pump remembers which touch has which id
    // between calls.
    SdlEventPump& pump() {
        if (!pump_) pump_ = std::make_unique<SdlEventPump>(engine().input(), engine().application(), engine().device());
        return *pump_;
    }
    Input& in() { return engine().input(); }
    void Key(Uint32 type, SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        pump().Handle(e);
    }
    // SDL gives touch positions as fractions of the window, so x and y run from 0 to 1 here and
    // not in pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        pump().Handle(e);
    }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, and motion and button events have different layouts, so the fields
        // must be written through the member that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
            e.button.button = button;
        }
        pump().Handle(e);
    }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        pump().Handle(e);
    }
    std::unique_ptr<SdlEventPump> pump_;
};

TEST_F(SdlEventPumpTest, KeyNamesFollowTheInputNames) {
    // Several SDL keys can share one name, such as the Android back key with escape and keypad
    // enter with return. A key without a name gives an empty string.
    const std::pair<SDL_Keycode, const char*> cases[] = {
        {SDLK_ESCAPE, "escape"}, {SDLK_AC_BACK, "escape"}, {SDLK_SPACE, "space"}, {SDLK_RETURN, "return"},
        {SDLK_KP_ENTER, "return"}, {SDLK_TAB, "tab"},      {SDLK_BACKSPACE, "backspace"}, {SDLK_a, "a"},
        {SDLK_z, "z"},           {SDLK_0, "0"},            {SDLK_9, "9"},       {SDLK_LEFT, "left"},
        {SDLK_DOWN, "down"},     {SDLK_F5, "f5"},          {SDLK_CAPSLOCK, ""},
    };
    for (auto [key, name] : cases) EXPECT_EQ(SdlEventPump::KeyName(key), name) << SDL_GetKeyName(key);
}

TEST_F(SdlEventPumpTest, KeysTextAndCtrlReachInput) {
    Key(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL);
    Key(SDL_KEYDOWN, SDLK_s, KMOD_LCTRL);
    Key(SDL_KEYDOWN, SDLK_s, KMOD_LCTRL, 1);  // auto-repeat
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "s", sizeof(text.text.text));
    pump().Handle(text);
    RunFrames(1);
    // The auto-repeat event changes nothing here, as the key was already down.
    EXPECT_TRUE(in().GetKeyDown("s"));
    EXPECT_TRUE(in().ctrlHeld());
    EXPECT_EQ(in().inputString(), "s");

    Key(SDL_KEYUP, SDLK_LCTRL);
    Key(SDL_KEYUP, SDLK_s);
    RunFrames(1);
    EXPECT_TRUE(in().GetKeyUp("s"));
    // The key-up events carry no modifier bits, and that is what clears ctrl.
    EXPECT_FALSE(in().ctrlHeld());
}

TEST_F(SdlEventPumpTest, TouchesUseNormalisedCoordinatesAndSmallIds) {
    Finger(SDL_FINGERDOWN, 900001, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f);
    // SDL can send a mouse event for a touch as well. It is marked with SDL_TOUCH_MOUSEID and
    // dropped, or one touch would count as two pointers.
    Mouse(SDL_MOUSEBUTTONDOWN, 540, 480, SDL_TOUCH_MOUSEID);  // SDL's copy of the touch
    RunFrames(1);
    ASSERT_EQ(in().pointers().size(), 2u);
    // SDL finger ids can be any number, so the pump hands out small ones from 1 upwards and leaves
    // 0 to the mouse.
    EXPECT_EQ(in().pointers()[0].id, 1);
    // 0.5 * 1080 = 540 across and 0.25 * 1920 = 480 from the top, which is 1440 from the bottom.
    EXPECT_EQ(in().pointers()[0].position, (Vec2{540, 1440}));
    EXPECT_EQ(in().pointers()[1].id, 2);
    EXPECT_EQ(in().FindPointer(0), nullptr);

    Finger(SDL_FINGERUP, 900001, 0.5f, 0.25f);
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);  // never went down
    // This frame handles the release on its own, before the new touch is sent under the same small
    // id.
    RunFrames(1);
    Finger(SDL_FINGERDOWN, 77, 0.9f, 0.9f);  // takes the freed id
    RunFrames(1);
    EXPECT_NE(in().FindPointer(1), nullptr);
    // Finger 42 still holds id 2 and finger 77 now has id 1. Finger 7 was never pressed and adds
    // nothing.
    EXPECT_EQ(in().touchCount(), 2);
}

TEST_F(SdlEventPumpTest, TheLeftMouseButtonIsPointerZero) {
    Mouse(SDL_MOUSEMOTION, 10, 20);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_RIGHT);
    RunFrames(1);
    // Neither moving the mouse nor pressing its right button makes a pointer, but the motion still
    // updates the mouse position.
    EXPECT_TRUE(in().pointers().empty());
    EXPECT_EQ(in().mousePosition(), (Vec2{10, 1900}));
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    pump().Handle(wheel);
    RunFrames(1);
    EXPECT_TRUE(in().GetMouseButtonDown(0));
    // With the flipped direction SDL reports the scroll with its sign reversed, so the pump
    // negates 1 to -1.
    EXPECT_FLOAT_EQ(in().wheelDelta(), -1);
}

TEST_F(SdlEventPumpTest, WindowAndAppEventsPauseResumeAndQuit) {
    auto& app = engine().application();
    Window(SDL_WINDOWEVENT_MINIMIZED);
    // No frame runs in this test, as pause and quit don't pass through the input queue.
    EXPECT_TRUE(app.isPaused());
    Window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(app.isPaused());
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    pump().Handle(e);
    EXPECT_TRUE(app.isPaused());
    e.type = SDL_APP_DIDENTERFOREGROUND;
    pump().Handle(e);
    EXPECT_FALSE(app.isPaused());
    EXPECT_FALSE(app.quitRequested());
    Window(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(app.quitRequested());
}

}  // namespace
}  // namespace engine
