/*
 * Replays queued events into sets of pressed, held and released keys and a list of pointers.
 * BeginFrame first wipes what lasted one frame, then applies events until one would blur a new
 * press with a release in the same frame; that event and those behind it stay queued for the next
 * frame. The getters read this state as it stands, so Feed alone changes nothing they return.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace engine {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

Input::Input(const Device& device) : device_(device) {}

void Input::Feed(const InputEvent& e) { queue_.push_back(e); }

// A click at y 100 on a screen 1080 pixels high becomes y 980.
Vec2 Input::ToScreen(Vec2 topLeft) const {
    return {topLeft.x, static_cast<float>(device_.height()) - topLeft.y};
}

void Input::BeginFrame() {
    keysDown_.clear();
    keysUp_.clear();
    // Pointers released last frame go before new events are applied, so that their ids can be
    // pressed again.
    std::erase_if(pointers_, [](const Pointer& p) { return p.up; });
    for (auto& p : pointers_) p.down = false;
    inputString_.clear();
    wheelDelta_ = 0;

    // For a down, up, down of one key, the first two apply in this frame and the third waits with
    // everything queued after it, so the event order holds.
    size_t applied = 0;
    while (applied < queue_.size() && Apply(queue_[applied])) ++applied;
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));

    if (const Pointer* p = Primary()) mousePosition_ = p->position;
}

// Held keys vanish without a key-up, and a KeyUp that arrives later is ignored because the key is
// no longer held. mousePosition_ keeps its value.
void Input::Reset() {
    queue_.clear();
    keysDown_.clear();
    keysHeld_.clear();
    keysUp_.clear();
    pointers_.clear();
    inputString_.clear();
    wheelDelta_ = 0;
    ctrlHeld_ = false;
}

bool Input::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp: {
            if (e.key.empty()) {
                Log::Error("Input: key event without a key name, ignored");
                return true;
            }
            // Names are stored in lower case while the getters look up the exact text, so callers
            // must pass lower case.
            std::string key = Lower(e.key);
            if (e.type == T::KeyDown) {
                if (keysUp_.contains(key)) return false;  // pressed again after a release: next frame
                if (keysHeld_.insert(key).second) keysDown_.insert(key);
            } else if (keysHeld_.erase(key) > 0) {
                keysUp_.insert(key);
            }
            // Read after keysHeld_ changes, so releasing ctrl itself counts at once. A script can
            // set the flag without sending a ctrl key.
            ctrlHeld_ = e.ctrl || keysHeld_.contains("ctrl");
            return true;
        }
        case T::PointerDown:
        case T::PointerMove:
        case T::PointerUp:
            return ApplyPointer(e);
        case T::Wheel:
            wheelDelta_ += e.wheelSteps;
            ctrlHeld_ = e.ctrl;
            if (pointers_.empty()) mousePosition_ = ToScreen(e.position);
            return true;
        case T::Text:
            inputString_ += e.text;
            return true;
    }
    Log::Error("Input: unknown event type {}", static_cast<int>(e.type));
    return true;
}

bool Input::ApplyPointer(const InputEvent& e) {
    using T = InputEvent::Type;
    Vec2 pos = ToScreen(e.position);
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == e.pointerId; });
    // Tested before ctrlHeld_ changes, so a press that has to wait leaves no trace in this frame.
    if (e.type == T::PointerDown && it != pointers_.end() && it->up) return false;  // next frame
    ctrlHeld_ = e.ctrl || keysHeld_.contains("ctrl");
    switch (e.type) {
        case T::PointerDown:
            if (it == pointers_.end())
                pointers_.push_back({e.pointerId, pos, true, false});
            else
                it->position = pos;  // a missed release: stays pressed
            break;
        case T::PointerMove:
            if (it != pointers_.end() && !it->up)
                it->position = pos;
            else if (e.pointerId == 0 && it == pointers_.end())
                mousePosition_ = pos;  // the mouse hovering
            break;
        case T::PointerUp:
            // The pointer stays listed with up set, and with down too if it was pressed this
            // frame, so a quick click shows both edges.
            if (it != pointers_.end() && !it->up) {
                it->position = pos;
                it->up = true;
            }
            break;
        default:
            break;
    }
    return true;
}

// The result points into pointers_, so do not keep it past the next BeginFrame or Reset.
const Pointer* Input::FindPointer(int id) const {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == id; });
    return it == pointers_.end() ? nullptr : &*it;
}

int Input::touchCount() const {
    return static_cast<int>(std::count_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return !p.isMouse(); }));
}

const Pointer* Input::Primary() const {
    if (const Pointer* mouse = FindPointer(0)) return mouse;
    return pointers_.empty() ? nullptr : &pointers_.front();
}

bool Input::GetMouseButtonDown(int button) const {
    const Pointer* p = button == 0 ? Primary() : nullptr;
    return p && p->down;
}

bool Input::GetMouseButton(int button) const {
    const Pointer* p = button == 0 ? Primary() : nullptr;
    return p && !p->up;
}

bool Input::GetMouseButtonUp(int button) const {
    const Pointer* p = button == 0 ? Primary() : nullptr;
    return p && p->up;
}

}  // namespace engine
