#pragma once
#include "engine/core/Math.h"
#include "engine/ui/CanvasRendererTransform.h"

namespace engine {

class Canvas;

// Where canvases land on the screen of the current engine.
class CanvasRendererScreen {
public:
    // Screen size in pixels (the reference resolution when no engine runs).
    static Vec2 Size();
    // Canvas space of a root canvas -> screen pixels (origin bottom-left). Identity for none.
    static UiAffine CanvasToScreen(const Canvas* root);
    // Screen pixels (origin bottom-left) -> SDL pixels (origin top-left).
    static UiAffine ScreenToPixels();
};

}  // namespace engine
