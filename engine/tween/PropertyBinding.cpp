/*
 * Builds ready-made bindings that let a curve drive one number on a GameObject. The getters and
 * setters hold no object; it is passed in on each call, so one binding can serve many objects.
 * Setters for a single axis read the current vector, change their part and write the whole back,
 * which lets curves for x and y run side by side. UI components are looked up on each call, so no
 * pointer to them is kept between frames.
 */
#include "engine/tween/PropertyBinding.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

PropertyBinding PropertyBinding::LocalPositionX() {
    return {"localPosition.x", [](GameObject& g) { return g.transform().localPosition().x; },
            [](GameObject& g, float v) {
                Vec3 p = g.transform().localPosition();
                p.x = v;
                g.transform().SetLocalPosition(p);
            }};
}

PropertyBinding PropertyBinding::LocalPositionY() {
    return {"localPosition.y", [](GameObject& g) { return g.transform().localPosition().y; },
            [](GameObject& g, float v) {
                Vec3 p = g.transform().localPosition();
                p.y = v;
                g.transform().SetLocalPosition(p);
            }};
}

// Its name differs from those of the X and Y bindings below, so matching by name treats them as
// separate properties although they write the same fields.
PropertyBinding PropertyBinding::LocalScale() {
    // The getter reports x for both axes: a scale of (2, 3, 1) reads as 2, and writing that 2 back
    // makes it (2, 2, 1).
    return {"localScale", [](GameObject& g) { return g.transform().localScale().x; },
            [](GameObject& g, float v) {
                Vec3 s = g.transform().localScale();
                g.transform().SetLocalScale({v, v, s.z});
            }};
}

PropertyBinding PropertyBinding::LocalScaleX() {
    return {"localScale.x", [](GameObject& g) { return g.transform().localScale().x; },
            [](GameObject& g, float v) {
                Vec3 s = g.transform().localScale();
                s.x = v;
                g.transform().SetLocalScale(s);
            }};
}

PropertyBinding PropertyBinding::LocalScaleY() {
    return {"localScale.y", [](GameObject& g) { return g.transform().localScale().y; },
            [](GameObject& g, float v) {
                Vec3 s = g.transform().localScale();
                s.y = v;
                g.transform().SetLocalScale(s);
            }};
}

// The rotation is a single float, so there are no other parts to read back before writing.
PropertyBinding PropertyBinding::LocalRotation() {
    return {"localRotation", [](GameObject& g) { return g.transform().localRotation(); },
            [](GameObject& g, float v) { g.transform().SetLocalRotation(v); }};
}

PropertyBinding PropertyBinding::AnchoredPositionX() {
    return {"anchoredPosition.x",
            [](GameObject& g) {
                auto* r = g.GetComponent<RectTransform>();
                // A caller cannot tell this 0 from a real position of 0.
                return r ? r->anchoredPosition().x : 0.f;
            },
            [](GameObject& g, float v) {
                if (auto* r = g.GetComponent<RectTransform>()) r->SetAnchoredPosition({v, r->anchoredPosition().y});
            }};
}

PropertyBinding PropertyBinding::AnchoredPositionY() {
    return {"anchoredPosition.y",
            [](GameObject& g) {
                auto* r = g.GetComponent<RectTransform>();
                return r ? r->anchoredPosition().y : 0.f;
            },
            [](GameObject& g, float v) {
                // x is read at the moment of writing, so a value just set through the X binding
                // survives.
                if (auto* r = g.GetComponent<RectTransform>()) r->SetAnchoredPosition({r->anchoredPosition().x, v});
            }};
}

PropertyBinding PropertyBinding::CanvasGroupAlpha() {
    return {"CanvasGroup.alpha",
            [](GameObject& g) {
                auto* c = g.GetComponent<CanvasGroup>();
                return c ? c->alpha() : 0.f;
            },
            [](GameObject& g, float v) {
                if (auto* c = g.GetComponent<CanvasGroup>()) c->SetAlpha(v);
            }};
}

}  // namespace engine
