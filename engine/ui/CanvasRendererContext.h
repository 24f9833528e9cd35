#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/ui/CanvasRendererTransform.h"

namespace engine {

class DrawList;
class Texture;

// A UI vertex in the element's own space; uv in texture pixels (y down from top-left).
struct UiVertex {
    Vec2 position;
    Vec2 uv;
    Color color = Color::White();
};

// What a graphic needs to draw itself: where its own space lands on screen (SDL pixels, y
// down) and the alpha inherited from canvas groups. Geometry goes straight to the list.
class CanvasRendererContext {
public:
    CanvasRendererContext(DrawList& list, const UiAffine& toPixels, float alpha)
        : list_(list), toPixels_(toPixels), alpha_(alpha) {}

    DrawList& list() { return list_; }
    const UiAffine& toPixels() const { return toPixels_; }
    float alpha() const { return alpha_; }

    // A textured (or, with no texture, plain) quad covering a rect of own space.
    void AddQuad(const Texture* texture, const Rect& src, const Rect& local, Color color);
    // Triangles of own-space vertices.
    void AddMesh(const Texture* texture, const std::vector<UiVertex>& vertices,
                 const std::vector<int>& indices);

private:
    DrawList& list_;
    UiAffine toPixels_;
    float alpha_;
};

}  // namespace engine
