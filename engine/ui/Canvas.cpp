/*
 * Draws UI trees into a DrawList and answers where a canvas sits on screen. While enabled, a
 * canvas stays in a shared registry and is attached to the render pipeline that was current when
 * it was enabled. Draw builds the map from the canvas's own space to SDL pixels, and DrawNode
 * carries it down the tree, composing transforms, multiplying alpha and nesting clip rectangles.
 * Scale, rectangle and camera queries go through the topmost enabled canvas, so a nested canvas
 * reports its root's values.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRendererContext.h"
#include "engine/ui/CanvasRendererScreen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Enabled canvases, in the order they were enabled; every one empties itself on disable.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Looks at the component's own enabled flag, not at whether its object is active.
template <typename T>
T* EnabledComponent(const GameObject& go) {
    T* c = go.GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

// Bounding box of a transformed rect, in SDL pixels.
Rect PixelBounds(const UiAffine& toPixels, const Rect& r) {
    // Rotation or the y flip can make any corner the outermost one, so all four are mapped before
    // taking the extremes.
    const Vec2 c[4] = {toPixels.Apply(r.min()), toPixels.Apply({r.x, r.y + r.height}), toPixels.Apply(r.max()),
                       toPixels.Apply({r.x + r.width, r.y})};
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}
}  // namespace

// Returns a copy, so a canvas that is enabled or disabled during a caller's loop does not
// invalidate the iterators.
std::vector<Canvas*> Canvas::AllCanvases() { return Registry(); }

bool Canvas::isRootCanvas() const {
    for (const GameObject* g = gameObject().parent(); g; g = g->parent())
        if (EnabledComponent<Canvas>(*g)) return false;
    return true;
}

// Each enabled canvas found on the way up replaces the last, so the highest wins; with none above,
// the canvas is its own root.
const Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const GameObject* g = gameObject().parent(); g; g = g->parent())
        if (const Canvas* c = EnabledComponent<Canvas>(*g)) root = c;
    return root;
}

// The walk stops at the nearest canvas that draws itself, at the latest the topmost enabled one,
// since that is a root.
const Canvas* Canvas::drawingCanvas() const {
    if (DrawsItself()) return this;
    for (const GameObject* g = gameObject().parent(); g; g = g->parent())
        if (const Canvas* c = EnabledComponent<Canvas>(*g); c && c->DrawsItself()) return c;
    return rootCanvas();
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // A world-space root ignores any CanvasScaler.
    if (root->renderMode_ == RenderMode::WorldSpace) return 1;
    if (const auto* scaler = EnabledComponent<CanvasScaler>(root->gameObject())) {
        const Vec2 screen = CanvasRendererScreen::Size();
        return scaler->ScaleFactorFor(screen.x, screen.y);
    }
    return 1;
}

Rect Canvas::canvasRect() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::WorldSpace) {
        if (auto* rt = root->GetComponent<RectTransform>()) return rt->rect();
        return {};
    }
    const Vec2 screen = CanvasRendererScreen::Size();
    const float s = scaleFactor();
    // A 1080 by 1920 screen at scale factor 0.5 is 2160 by 3840 canvas units.
    return {0, 0, screen.x / s, screen.y / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const {
    return CanvasRendererScreen::CanvasToScreen(rootCanvas()).Apply(canvasPoint);
}

bool Canvas::ScreenToCanvas(Vec2 screenPoint, Vec2& canvasPoint) const {
    const UiAffine m = CanvasRendererScreen::CanvasToScreen(rootCanvas());
    // A collapsed map, such as one with a zero scale, has no inverse; canvasPoint then keeps its
    // old value.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    canvasPoint = m.Inverse().Apply(screenPoint);
    return true;
}

const Camera* Canvas::targetCamera() const {
    const Canvas* root = rootCanvas();
    switch (root->renderMode_) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root->worldCamera();
        case RenderMode::WorldSpace: return root->worldCamera() ? root->worldCamera() : Camera::main();
    }
    return nullptr;
}

void Canvas::OnEnable() {
    Registry().push_back(this);
    // Remembered so that OnDisable detaches from this same pipeline, even if another is current by
    // then.
    pipeline_ = RenderPipeline::Current();
    if (pipeline_) pipeline_->AddCanvas(this);
}

void Canvas::OnDisable() {
    auto& reg = Registry();
    reg.erase(std::remove(reg.begin(), reg.end(), this), reg.end());
    if (pipeline_) pipeline_->RemoveCanvas(this);
    pipeline_ = nullptr;
}

void Canvas::Draw(DrawList& list) {
    // Nested canvases without their own sorting are drawn by the pass above them.
    if (!DrawsItself() || !gameObject().activeInHierarchy()) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const UiAffine toPixels = CanvasRendererScreen::ScreenToPixels() * rt->LocalToScreen();
    // Starts from the groups above only; DrawNode applies the group on the canvas object itself,
    // which would otherwise count twice.
    const float alpha = gameObject().parent() ? CanvasGroup::EffectiveAlpha(*gameObject().parent()) : 1.f;
    DrawNode(gameObject(), list, toPixels, rt->rect(), alpha, true);
}

void Canvas::DrawNode(GameObject& go, DrawList& list, const UiAffine& parentToPixels, const Rect& parentRect,
                      float alpha, bool isStart) {
    if (!go.activeSelf()) return;
    UiAffine toPixels = parentToPixels;
    Rect rect = parentRect;
    // The start node's map and rect were already worked out by Draw, so only descendants compose
    // theirs from the parent.
    if (!isStart) {
        if (auto* nested = EnabledComponent<Canvas>(go); nested && nested->overrideSorting_) return;
        if (auto* rt = go.GetComponent<RectTransform>()) {
            toPixels = parentToPixels * rt->LocalToParent(parentRect);
            const Rect inParent = RectTransform::ComputeRect(parentRect, rt->anchorMin(), rt->anchorMax(),
                                                             rt->pivot(), rt->anchoredPosition(), rt->sizeDelta());
            const Vec2 pivot = rt->pivot();
            // Own space has its origin at the pivot: a 100 by 40 element with pivot (0.5, 0.5)
            // gets the rect (-50, -20, 100, 40).
            rect = {-pivot.x * inParent.width, -pivot.y * inParent.height, inParent.width, inParent.height};
        }
    }
    if (auto* group = EnabledComponent<CanvasGroup>(go))
        alpha = group->ignoreParentGroups() ? group->alpha() : alpha * group->alpha();
    if (alpha <= 0) return;

    const auto* mask = EnabledComponent<Mask>(go);
    // A mask that hides its graphic skips only this step; it still clips its children below.
    if (auto* graphic = EnabledComponent<Graphic>(go); graphic && (!mask || mask->showMaskGraphic())) {
        CanvasRendererContext ctx(list, toPixels, alpha);
        Guarded("Graphic draw", [&] { graphic->Populate(ctx, rect); });
    }
    const bool clips = mask || EnabledComponent<RectMask2D>(go);
    // Pushed after the node's own graphic, so only the children are clipped. The clip is the
    // axis-aligned box around the rect, also when the element is rotated. Each push needs the
    // matching pop below.
    if (clips) list.PushClip(PixelBounds(toPixels, rect));
    for (size_t i = 0; i < go.childCount(); ++i) DrawNode(*go.child(i), list, toPixels, rect, alpha, false);
    if (clips) list.PopClip();
}

}  // namespace engine
