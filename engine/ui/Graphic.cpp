/*
 * Decides whether a screen point hits a graphic by mapping the point back into the rect's own
 * space, so rotated and scaled rects are tested exactly. Raycast checks the graphic's own state,
 * canvas and rect first, then walks up its parents, where an enabled mask can still reject the
 * point.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
bool RectContainsScreenPoint(const RectTransform& rt, Vec2 screenPos) {
    const UiAffine m = rt.LocalToScreen();
    // A rect scaled to zero on an axis has no inverse transform, so it counts as not hit.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    return rt.rect().Contains(m.Inverse().Apply(screenPos));
}

template <typename T>
bool HasEnabled(const GameObject& go) {
    const T* c = go.GetComponent<T>();
    return c && c->enabled();
}
}  // namespace

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

bool Graphic::ContainsScreenPoint(Vec2 screenPos) const {
    const auto* rt = rectTransform();
    return rt && RectContainsScreenPoint(*rt, screenPos);
}

bool Graphic::Raycast(Vec2 screenPos) const {
    if (!raycastTarget_ || !isActiveAndEnabled() || !canvas()) return false;
    if (!ContainsScreenPoint(screenPos)) return false;
    if (!CanvasGroup::EffectiveBlocksRaycasts(gameObject())) return false;
    // Masked-out parts of a graphic cannot be hit either.
    for (const GameObject* g = gameObject().parent(); g; g = g->parent()) {
        // Disabled masks are passed over, and a mask without a RectTransform rejects nothing.
        if (!HasEnabled<RectMask2D>(*g) && !HasEnabled<Mask>(*g)) continue;
        const auto* rt = g->GetComponent<RectTransform>();
        if (rt && !RectContainsScreenPoint(*rt, screenPos)) return false;
    }
    return true;
}

}  // namespace engine
