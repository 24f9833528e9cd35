#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

class Canvas;
class CanvasRendererContext;
class RectTransform;

// Something drawn by a canvas inside its RectTransform: a colour and whether it catches
// pointer raycasts.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; SetVerticesDirty(); }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    RectTransform* rectTransform() const;
    // The nearest enabled canvas above (or on) this object.
    Canvas* canvas() const;

    // True when the screen point (pixels, origin bottom-left) hits this graphic: inside its
    // rect and every mask above, with raycasts not blocked by a canvas group.
    virtual bool Raycast(Vec2 screenPos) const;
    // Hit test of the rect alone, in screen pixels (origin bottom-left).
    bool ContainsScreenPoint(Vec2 screenPos) const;

    // Emits the graphic's geometry for its own-space rect.
    virtual void Populate(CanvasRendererContext& ctx, const Rect& rect) = 0;

    // Size the graphic would like for layout (-1 = no preference).
    virtual float preferredWidth() { return -1; }
    virtual float preferredHeight() { return -1; }

    void SetVerticesDirty() { ++revision_; }
    unsigned revision() const { return revision_; }

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    unsigned revision_ = 0;
};

}  // namespace engine
