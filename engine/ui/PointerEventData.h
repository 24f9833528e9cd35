#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Graphic;

// What a raycast found under a screen point: the graphic and the order it was drawn in.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;
    int drawIndex = 0;
    Vec2 screenPosition;  // pixels, origin bottom-left
};

// One pointer (mouse or finger) as the event system sees it while it dispatches to handlers.
// Positions are screen pixels with the origin at the bottom-left, y up.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;          // movement since the previous frame
    Vec2 pressPosition;  // where the pointer went down
    Vec2 scrollDelta;    // wheel steps (y > 0 scrolls up)
    bool dragging = false;
    bool eligibleForClick = false;
    // Handlers may turn the threshold off to start dragging at once (sliders do).
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;

    Ref<GameObject> pointerEnter;     // hovered object
    Ref<GameObject> pointerPress;     // object that received the press (click target)
    Ref<GameObject> rawPointerPress;  // object hit on press, handler or not
    Ref<GameObject> pointerDrag;      // object receiving the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool used = false;
    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace engine
