#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Input;
class Application;
class Device;

// Turns SDL events into InputEvents for Input (mouse, touch, keys, text, wheel, ctrl) and
// window and app events into Application quit and pause requests. The game loop calls Poll()
// once before each engine step.
class SdlEventPump {
public:
    SdlEventPump(Input& input, Application& application, const Device& device);

    // Drains SDL's queue; returns how many events were handled.
    int Poll();
    void Handle(const SDL_Event& e);

    // "escape", "a", "left", ...; empty for keys the game has no name for.
    static std::string KeyName(SDL_Keycode key);

private:
    int TouchPointerId(SDL_FingerID finger, bool press);
    void ReleaseTouchPointerId(SDL_FingerID finger);
    Vec2 TouchPixels(float nx, float ny) const;

    Input& input_;
    Application& application_;
    const Device& device_;
    Vec2 mouse_;  // last mouse position, SDL pixels
    bool ctrl_ = false;
    std::map<SDL_FingerID, int> touchIds_;  // SDL finger -> pointer id (1, 2, ...; 0 is the mouse)
};

}  // namespace engine
