/*
 * Sorts SDL events by kind: quit and pause requests go straight to the Application, while input
 * events fill one InputEvent that Handle stamps with the ctrl state and feeds to Input. In
 * Handle's switch, a return ends the event there and a break sends it on. mouse_, ctrl_ and
 * touchIds_ carry over from one event to the next, so events must be handled in the order SDL
 * gives them.
 */
#include "engine/input/SdlEventPump.h"

#include <algorithm>
#include <cctype>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"

namespace engine {

SdlEventPump::SdlEventPump(Input& input, Application& application, const Device& device)
    : input_(input), application_(application), device_(device) {}

int SdlEventPump::Poll() {
    int n = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        Handle(e);
        ++n;
    }
    return n;
}

std::string SdlEventPump::KeyName(SDL_Keycode key) {
    // SDL numbers the letters in alphabetical order, so the offset from SDLK_a gives the letter:
    // SDLK_c is 2 further on and becomes "c".
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    switch (key) {
        case SDLK_ESCAPE: return "escape";
        case SDLK_SPACE: return "space";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "return";
        case SDLK_TAB: return "tab";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_DELETE: return "delete";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_AC_BACK: return "escape";  // the phone's back button
        case SDLK_LCTRL:
        case SDLK_RCTRL: return "ctrl";
        default: break;
    }
    // SDLK_F5 is 4 past SDLK_F1, so it becomes "5" and then "f5".
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        // Built in place: "f" + to_string trips a false -Wrestrict in GCC 12 at -O3.
        std::string name = std::to_string(key - SDLK_F1 + 1);
        name.insert(name.begin(), 'f');
        return name;
    }
    return {};
}

// SDL gives touch positions as fractions from 0 to 1; 0.5 on a width of 1080 pixels is 540.
Vec2 SdlEventPump::TouchPixels(float nx, float ny) const {
    return {nx * static_cast<float>(device_.width()), ny * static_cast<float>(device_.height())};
}

// A known finger keeps its id, a press of a new one is given an id, and otherwise an unknown
// finger yields -1.
int SdlEventPump::TouchPointerId(SDL_FingerID finger, bool press) {
    if (auto it = touchIds_.find(finger); it != touchIds_.end()) return it->second;
    if (!press) return -1;
    // With ids 1 and 3 taken the search stops at 2. It starts at 1 because 0 is the mouse.
    int id = 1;  // the lowest free id, so ids stay small and reusable
    while (std::any_of(touchIds_.begin(), touchIds_.end(), [&](const auto& kv) { return kv.second == id; })) ++id;
    touchIds_[finger] = id;
    return id;
}

void SdlEventPump::ReleaseTouchPointerId(SDL_FingerID finger) { touchIds_.erase(finger); }

void SdlEventPump::Handle(const SDL_Event& e) {
    InputEvent ev;
    switch (e.type) {
        case SDL_QUIT:
            application_.Quit();
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            application_.Pause(true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            application_.Pause(false);
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) application_.Quit();
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) application_.Pause(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) application_.Pause(false);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Done before the repeat and name filters, so even key events that go no further keep
            // ctrl_ current. For ctrl itself the kind of event decides; other keys carry the
            // modifier state.
            if (e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL)
                ctrl_ = e.type == SDL_KEYDOWN;
            else
                ctrl_ = (e.key.keysym.mod & KMOD_CTRL) != 0;
            // After Input::Reset a repeat would look like a new press of a key that is still held.
            if (e.key.repeat) return;
            ev.key = KeyName(e.key.keysym.sym);
            if (ev.key.empty()) return;
            ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            break;
        }
        case SDL_TEXTINPUT:
            ev.type = InputEvent::Type::Text;
            ev.text = e.text.text;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // touches arrive as fingers
            mouse_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            ev.type = InputEvent::Type::PointerMove;
            ev.position = mouse_;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A touch taken here as well would press the mouse pointer beside its own. Other
            // buttons would pass for the left one, as InputEvent has no button field.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            mouse_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
            ev.position = mouse_;
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // preciseY carries fractions of a step from smooth wheels; the whole-step y is the
            // fallback when it is zero.
            float steps = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            // A flipped wheel reports the opposite sign, so it is turned back to keep plus as
            // zooming in.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            if (steps == 0) return;
            ev.type = InputEvent::Type::Wheel;
            ev.wheelSteps = steps;
            ev.position = mouse_;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = TouchPointerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return;  // motion or release of a finger we never saw go down
            // The id is free again before the release is fed. A new touch may take it within the
            // same frame, and Input then holds that press back until the next frame, so the two
            // touches stay apart.
            if (e.type == SDL_FINGERUP) ReleaseTouchPointerId(e.tfinger.fingerId);
            ev.type = e.type == SDL_FINGERDOWN   ? InputEvent::Type::PointerDown
                      : e.type == SDL_FINGERUP   ? InputEvent::Type::PointerUp
                                                 : InputEvent::Type::PointerMove;
            ev.pointerId = id;
            ev.position = TouchPixels(e.tfinger.x, e.tfinger.y);
            break;
        }
        default:
            return;
    }
    ev.ctrl = ctrl_;
    input_.Feed(ev);
}

}  // namespace engine
