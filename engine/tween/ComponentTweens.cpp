// Tweens on render and UI components; each ends quietly when its component goes away.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/LaunchTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

// Builds a ValueTween that reads and writes one property through get and set, then launches it
// with the component as target and its game object as owner. The lambdas hold a raw pointer to the
// component, so they must not run once it is gone; passing it as the target is what ties the tween
// to its lifetime.
template <typename T, typename C, typename Get, typename Set>
TweenHandle LaunchOn(C& component, T to, float duration, Get get, Set set) {
    C* c = &component;
    auto tween = std::make_shared<ValueTween<T>>([c, get] { return get(*c); },
                                                 [c, set](const T& v) { set(*c, v); }, to, duration);
    return LaunchTween(tween, &component, &component.gameObject());
}

}  // namespace

TweenHandle Tween::Fade(CanvasGroup& group, float to, float duration) {
    return LaunchOn<float>(group, to, duration, [](CanvasGroup& g) { return g.alpha(); },
                           [](CanvasGroup& g, float a) { g.SetAlpha(a); });
}

// The setter reads the colour afresh on each step and replaces its alpha, so a change made
// elsewhere to red, green or blue during the fade is kept.
TweenHandle Tween::Fade(Graphic& graphic, float to, float duration) {
    return LaunchOn<float>(graphic, to, duration, [](Graphic& g) { return g.color().a; },
                           [](Graphic& g, float a) { g.SetColor(g.color().WithAlpha(a)); });
}

TweenHandle Tween::Fade(SpriteRenderer& renderer, float to, float duration) {
    return LaunchOn<float>(renderer, to, duration, [](SpriteRenderer& r) { return r.color().a; },
                           [](SpriteRenderer& r, float a) { r.SetColor(r.color().WithAlpha(a)); });
}

// Drives the whole colour, alpha included, so this and a Fade on the same graphic overwrite each
// other's alpha; whichever steps later in a frame wins.
TweenHandle Tween::ColorTo(Graphic& graphic, Color to, float duration) {
    return LaunchOn<Color>(graphic, to, duration, [](Graphic& g) { return g.color(); },
                           [](Graphic& g, const Color& c) { g.SetColor(c); });
}

TweenHandle Tween::ColorTo(SpriteRenderer& renderer, Color to, float duration) {
    return LaunchOn<Color>(renderer, to, duration, [](SpriteRenderer& r) { return r.color(); },
                           [](SpriteRenderer& r, const Color& c) { r.SetColor(c); });
}

// The target is handed on as given; no range is checked here.
TweenHandle Tween::Fill(Image& image, float to, float duration) {
    return LaunchOn<float>(image, to, duration, [](Image& i) { return i.fillAmount(); },
                           [](Image& i, float f) { i.SetFillAmount(f); });
}

// Both axes are written on each step, so two of these on one rect, one meant for x and one for y,
// would overwrite each other.
TweenHandle Tween::AnchorMove(RectTransform& rect, Vec2 to, float duration) {
    return LaunchOn<Vec2>(rect, to, duration, [](RectTransform& r) { return r.anchoredPosition(); },
                          [](RectTransform& r, Vec2 p) { r.SetAnchoredPosition(p); });
}

// To scroll along one axis, pass the current value of the other in to, since both are written.
TweenHandle Tween::Scroll(ScrollRect& scroll, Vec2 to, float duration) {
    return LaunchOn<Vec2>(scroll, to, duration, [](ScrollRect& s) { return s.normalizedPosition(); },
                          [](ScrollRect& s, Vec2 p) { s.SetNormalizedPosition(p); });
}

}  // namespace engine
