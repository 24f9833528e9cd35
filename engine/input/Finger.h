#pragma once
#include "engine/core/Math.h"

namespace engine {

class Camera;

// One finger (or the mouse) from press to release. Positions: screen pixels, origin
// bottom-left. Times are real seconds, so a paused game still reads taps.
struct Finger {
    int index = 0;  // the pointer id: 0 = mouse
    Vec2 screenPosition;
    Vec2 lastScreenPosition;  // where it was the frame before
    Vec2 startScreenPosition;
    float age = 0;            // seconds since the press
    bool set = false;         // touching the screen now
    bool down = false;        // pressed this frame
    bool up = false;          // released this frame
    bool tap = false;         // released this frame as a tap
    int tapCount = 0;         // taps in a row at about this spot (set when tap)
    bool startedOverGui = false;
    bool isOverGui = false;

    Vec2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
    // Distance travelled since the press, in screen pixels.
    Vec2 SwipeScreenDelta() const { return screenPosition - startScreenPosition; }
    // The finger's point at distance in front of camera (null: the main camera; none: the
    // screen point itself, logged).
    Vec3 GetWorldPosition(float distance, const Camera* camera = nullptr) const;
    Vec3 GetLastWorldPosition(float distance, const Camera* camera = nullptr) const;
};

}  // namespace engine
