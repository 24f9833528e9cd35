#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasRendererTransform.h"

namespace engine {

class Canvas;

// Placement of a UI element inside its parent's rectangle: anchors (fractions of the parent
// rect), pivot (fraction of its own rect), anchored position (pivot offset from the anchor
// reference point) and size delta (size beyond the anchor span). Units are canvas units, y up.
// The object's Transform adds its local position as an extra offset, and its local scale and
// rotation about the pivot.
class RectTransform : public Component {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    // Corners of the rect relative to the lower-left / upper-right anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;

    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Sets the size along one axis (0 = x, 1 = y) whatever the anchors are.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Stretches to fill the parent exactly.
    void Stretch();

    // The rect in its own space (relative to the pivot).
    Rect rect() const;
    // The rect in its parent's space, before the Transform's offset, scale and rotation.
    static Rect ComputeRect(const Rect& parentRect, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                            Vec2 anchoredPosition, Vec2 sizeDelta);

    // Corners in canvas space (root canvas units, origin at its lower-left), clockwise from
    // the lower-left: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> GetWorldCorners() const;
    // Own space -> canvas space.
    UiAffine LocalToCanvas() const;
    // Own space -> screen pixels (origin bottom-left).
    UiAffine LocalToScreen() const;
    // The element's rectangle on screen in pixels, origin top-left, y down.
    Rect ScreenPixelRect() const;
    Vec2 ScreenCenterTopLeft() const;

    // The parent's rect in the parent's own space (the screen canvas for a root).
    Rect ParentRect() const;
    // Map from own space into the parent's own space.
    UiAffine LocalToParent(const Rect& parentRect) const;

    // Changes whenever this element's placement changes; layout uses it to notice edits.
    unsigned version() const { return version_; }
    // Layout groups and size fitters listen to changes below them.
    void MarkLayoutDirty();

private:
    void Changed();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
    unsigned version_ = 0;
};

}  // namespace engine
