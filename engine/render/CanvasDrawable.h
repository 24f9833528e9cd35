#pragma once

namespace engine {

class Camera;
class DrawList;

// What the render pipeline needs from a UI canvas to draw it.
class ICanvasDrawable {
public:
    virtual ~ICanvasDrawable() = default;
    // nullptr = screen-space overlay, drawn after every camera.
    virtual const Camera* targetCamera() const = 0;
    virtual int drawSortingOrder() const = 0;
    // Appends the canvas in SDL pixel coordinates (origin top-left).
    virtual void Draw(DrawList& list) = 0;
};

}  // namespace engine
