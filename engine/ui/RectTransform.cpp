/*
 * Works out where a UI element lies, from its anchors, pivot, position and size delta. Sizes come
 * from rect(), which asks ParentRect and so climbs the parents; places come from LocalToParent,
 * which LocalToCanvas and LocalToScreen chain up to the root. Results are not cached, so each
 * query walks the hierarchy again. Edits end in Changed(), whose version count is how layout code
 * notices them.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRendererScreen.h"

namespace engine {

namespace {
Vec2 OneMinus(Vec2 v) { return {1 - v.x, 1 - v.y}; }

// A root canvas in a screen mode owns the whole screen; its rect ignores its own fields.
const Canvas* ScreenRootCanvasOn(const GameObject& go) {
    const auto* canvas = go.GetComponent<Canvas>();
    if (!canvas || !canvas->enabled() || !canvas->isRootCanvas()) return nullptr;
    return canvas->renderMode() == RenderMode::WorldSpace ? nullptr : canvas;
}

RectTransform* ParentRectTransform(const GameObject& go) {
    return go.parent() ? go.parent()->GetComponent<RectTransform>() : nullptr;
}
}  // namespace

// With position 10, size delta 100 and pivot 0.5 on one axis, offsetMin is 10 - 50 = -40 and
// offsetMax is 10 + 50 = 60.
Vec2 RectTransform::offsetMin() const { return anchoredPosition_ - Vec2::Scale(sizeDelta_, pivot_); }
Vec2 RectTransform::offsetMax() const { return anchoredPosition_ + Vec2::Scale(sizeDelta_, OneMinus(pivot_)); }

// These setters ignore an equal value, so writing the same placement every frame does not bump the
// version and look like an edit.
void RectTransform::SetAnchorMin(Vec2 v) { if (!(v == anchorMin_)) { anchorMin_ = v; Changed(); } }
void RectTransform::SetAnchorMax(Vec2 v) { if (!(v == anchorMax_)) { anchorMax_ = v; Changed(); } }
void RectTransform::SetPivot(Vec2 v) { if (!(v == pivot_)) { pivot_ = v; Changed(); } }
void RectTransform::SetAnchoredPosition(Vec2 v) { if (!(v == anchoredPosition_)) { anchoredPosition_ = v; Changed(); } }
void RectTransform::SetSizeDelta(Vec2 v) { if (!(v == sizeDelta_)) { sizeDelta_ = v; Changed(); } }

void RectTransform::SetOffsetMin(Vec2 v) {
    // Moves the lower-left corner and keeps the upper-right one. From offsets -40 and 60 with
    // pivot 0.5, setting -20 gives delta 20, size delta 80 and position 20, so offsetMax is still
    // 20 + 40 = 60.
    const Vec2 delta = v - offsetMin();
    sizeDelta_ -= delta;
    anchoredPosition_ += Vec2::Scale(delta, OneMinus(pivot_));
    Changed();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    // The mirror case: the size grows by delta and the pivot point moves by its own share of it,
    // which leaves offsetMin where it was.
    const Vec2 delta = v - offsetMax();
    sizeDelta_ += delta;
    anchoredPosition_ += Vec2::Scale(delta, pivot_);
    Changed();
}

// Solves size = anchor span + size delta for the size delta. In a parent 400 wide with anchors 0
// and 1, a width of 300 needs 300 - 400 = -100. Any axis other than 0 is taken as y.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Rect parent = ParentRect();
    Vec2 sd = sizeDelta_;
    if (axis == 0)
        sd.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

void RectTransform::Stretch() {
    // Fields are written directly so that the whole change counts as one version step. The pivot
    // is kept.
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    anchoredPosition_ = {};
    sizeDelta_ = {};
    Changed();
}

void RectTransform::Changed() {
    ++version_;
    MarkLayoutDirty();
}

void RectTransform::MarkLayoutDirty() {
    // Layout components compare versions each frame, so a bump is all they need.
}

Rect RectTransform::ComputeRect(const Rect& parentRect, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                                Vec2 anchoredPosition, Vec2 sizeDelta) {
    // On one axis, with a parent from 0 to 400, anchors 0.25 and 0.75, size delta 20, pivot 0.5
    // and position 10: lo is 100, hi is 300, size is 220, the pivot lands at 200 + 10 = 210, and
    // the minimum is 210 - 110 = 100.
    const Vec2 lo = parentRect.min() + Vec2::Scale(parentRect.size(), anchorMin);
    const Vec2 hi = parentRect.min() + Vec2::Scale(parentRect.size(), anchorMax);
    const Vec2 size = (hi - lo) + sizeDelta;
    const Vec2 pivotAt = lo + Vec2::Scale(hi - lo, pivot) + anchoredPosition;
    const Vec2 min = pivotAt - Vec2::Scale(size, pivot);
    return {min.x, min.y, size.x, size.y};
}

Rect RectTransform::ParentRect() const {
    const GameObject& go = gameObject();
    if (auto* parent = ParentRectTransform(go)) return parent->rect();
    // A world-space root sizes itself by its size delta alone.
    if (go.GetComponent<Canvas>()) return {};
    // The parent is a plain object without a RectTransform here, so the nearest canvas above
    // stands in for it, or the whole screen if there is none.
    const Canvas* canvas = go.parent() ? go.parent()->GetComponentInParent<Canvas>() : nullptr;
    if (canvas) return canvas->canvasRect();
    const Vec2 screen = CanvasRendererScreen::Size();
    return {0, 0, screen.x, screen.y};
}

Rect RectTransform::rect() const {
    if (const Canvas* root = ScreenRootCanvasOn(gameObject())) {
        const Rect r = root->canvasRect();
        return {-pivot_.x * r.width, -pivot_.y * r.height, r.width, r.height};
    }
    const Rect inParent = ComputeRect(ParentRect(), anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_);
    // Only the size is taken from the parent's space. The origin is the pivot, so a width of 200
    // with pivot 0.5 runs from -100 to 100; where the pivot sits is left to LocalToParent.
    return {-pivot_.x * inParent.width, -pivot_.y * inParent.height, inParent.width, inParent.height};
}

UiAffine RectTransform::LocalToParent(const Rect& parentRect) const {
    const Rect inParent = ComputeRect(parentRect, anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_);
    const Vec2 pivotAt = inParent.min() + Vec2::Scale(inParent.size(), pivot_);
    const Transform& t = gameObject().transform();
    const Vec3 offset = t.localPosition();
    const Vec3 scale = t.localScale();
    // The rightmost factor acts first: a point is scaled, then rotated, then moved. Own space has
    // the pivot at zero, so scale and rotation leave the pivot in place.
    UiAffine m = UiAffine::Translate(pivotAt + offset.xy());
    if (t.localRotation() != 0) m = m * UiAffine::Rotate(t.localRotation());
    if (scale.x != 1 || scale.y != 1) m = m * UiAffine::Scale(scale.xy());
    return m;
}

UiAffine RectTransform::LocalToCanvas() const {
    if (const Canvas* root = ScreenRootCanvasOn(gameObject())) {
        const Rect r = root->canvasRect();
        // Shifts pivot-relative coordinates so that the canvas's lower-left corner becomes zero.
        return UiAffine::Translate(Vec2::Scale(r.size(), pivot_));
    }
    const GameObject& go = gameObject();
    if (auto* parent = ParentRectTransform(go)) return parent->LocalToCanvas() * LocalToParent(parent->rect());
    const auto* canvas = go.GetComponent<Canvas>();
    // The own space of a world-space root already is the canvas space, so the identity map is
    // returned.
    if (canvas && canvas->renderMode() == RenderMode::WorldSpace && canvas->isRootCanvas()) return {};
    return LocalToParent(ParentRect());
}

UiAffine RectTransform::LocalToScreen() const {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    const Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    return CanvasRendererScreen::CanvasToScreen(root) * LocalToCanvas();
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const UiAffine m = LocalToCanvas();
    return {m.Apply(r.min()), m.Apply({r.x, r.y + r.height}), m.Apply(r.max()), m.Apply({r.x + r.width, r.y})};
}

Rect RectTransform::ScreenPixelRect() const {
    const Rect r = rect();
    const UiAffine m = LocalToScreen();
    const Vec2 c[4] = {m.Apply(r.min()), m.Apply({r.x, r.y + r.height}), m.Apply(r.max()),
                       m.Apply({r.x + r.width, r.y})};
    // Takes the box around all four corners, since a rotated element's lowest and highest points
    // can be any of them.
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const float screenHeight = CanvasRendererScreen::Size().y;
    // Flips y for the top-left origin: on a screen 1080 high, a top edge at 1000 becomes y = 80.
    return {lo.x, screenHeight - hi.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::ScreenCenterTopLeft() const { return ScreenPixelRect().center(); }

}  // namespace engine
