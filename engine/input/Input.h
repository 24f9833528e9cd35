#pragma once
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/LiveInstance.h"
#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace engine {

class Device;

// One pointer (the mouse or a touch) as seen this frame. Position: screen pixels, origin
// bottom-left, y up.
struct Pointer {
    int id = 0;
    Vec2 position;
    bool down = false;  // pressed this frame
    bool up = false;    // released this frame (dropped at the next frame)
    bool isMouse() const { return id == 0; }
};

// Keys, pointers and typed text of the current frame, fed by the platform or a script.
// Events queue up and take effect together at BeginFrame, in the order they came.
class Input {
public:
    explicit Input(const Device& device);
    // The newest live input, or null: how modules above reach it without the engine.
    static Input* Current() { return LiveInstance<Input>::Newest(); }

    // Queues an event; it takes effect at the next BeginFrame.
    void Feed(const InputEvent& e);
    void BeginFrame();
    void EndFrame() {}
    // Forgets every key, pointer and queued event (focus loss, tests).
    void Reset();

    bool GetKeyDown(std::string_view name) const { return keysDown_.contains(std::string(name)); }
    bool GetKey(std::string_view name) const { return keysHeld_.contains(std::string(name)); }
    bool GetKeyUp(std::string_view name) const { return keysUp_.contains(std::string(name)); }
    bool anyKeyDown() const { return !keysDown_.empty(); }

    // The mouse, or without one the first touch (as phones report taps to mouse code).
    Vec2 mousePosition() const { return mousePosition_; }
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;

    // Pressed pointers plus those released this frame, in the order they were pressed.
    const std::vector<Pointer>& pointers() const { return pointers_; }
    const Pointer* FindPointer(int id) const;
    int touchCount() const;

    const std::string& inputString() const { return inputString_; }
    float wheelDelta() const { return wheelDelta_; }
    bool ctrlHeld() const { return ctrlHeld_; }

    const Device& device() const { return device_; }
    // Top-left (SDL) pixels to bottom-left screen pixels.
    Vec2 ToScreen(Vec2 topLeft) const;

private:
    // Applies one event; false when it must wait for the next frame to keep its meaning
    // (a second press of a key or pointer already released this frame).
    bool Apply(const InputEvent& e);
    bool ApplyPointer(const InputEvent& e);
    const Pointer* Primary() const;

    const Device& device_;
    std::vector<InputEvent> queue_;
    std::unordered_set<std::string> keysDown_, keysHeld_, keysUp_;
    std::vector<Pointer> pointers_;
    Vec2 mousePosition_;
    std::string inputString_;
    float wheelDelta_ = 0;
    bool ctrlHeld_ = false;
    LiveInstance<Input> live_{this};
};

}  // namespace engine
