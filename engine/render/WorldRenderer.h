#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class DrawList;

// Base of everything a camera draws in world space, in (sortingLayer, sortingOrder,
// hierarchy) order.
class WorldRenderer : public Component {
public:
    int sortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // World-space axis-aligned bounds, used for culling. Empty = nothing to draw.
    virtual Rect bounds() const = 0;
    // Appends this renderer as seen by camera.
    virtual void Draw(DrawList& list, const Camera& camera) const = 0;

private:
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
};

}  // namespace engine
