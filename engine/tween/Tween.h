#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class Object;
class RectTransform;
class ScrollRect;
class SpriteRenderer;
class Transform;

// Starts tweens on the current runner; each plays right away (from the next runner update)
// and returns a handle to shape it. The default ease is easeOutQuad. Component tweens end
// quietly when their object goes.
class Tween {
public:
    static TweenHandle Move(Transform& transform, Vec3 to, float duration);
    static TweenHandle MoveLocal(Transform& transform, Vec3 to, float duration);
    static TweenHandle Jump(Transform& transform, Vec3 to, float power, int jumps, float duration);
    static TweenHandle Scale(Transform& transform, Vec3 to, float duration);
    static TweenHandle Scale(Transform& transform, float to, float duration);
    static TweenHandle Rotate(Transform& transform, float degrees, float duration);
    static TweenHandle Shake(Transform& transform, float duration, float strength);

    // Image and Text fade through Graphic.
    static TweenHandle Fade(CanvasGroup& group, float to, float duration);
    static TweenHandle Fade(Graphic& graphic, float to, float duration);
    static TweenHandle Fade(SpriteRenderer& renderer, float to, float duration);
    static TweenHandle ColorTo(Graphic& graphic, Color to, float duration);
    static TweenHandle ColorTo(SpriteRenderer& renderer, Color to, float duration);
    static TweenHandle Fill(Image& image, float to, float duration);
    static TweenHandle Scroll(ScrollRect& scroll, Vec2 to, float duration);
    static TweenHandle AnchorMove(RectTransform& rect, Vec2 to, float duration);

    // Generic: the getter is read once when the tween starts. Give a target with SetTarget
    // when the setter touches an object that may be destroyed.
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to,
                          float duration);
    static TweenHandle To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration);
    static TweenHandle To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration);
    // Runs a callback after a delay (game time unless SetUpdate(true)).
    static TweenHandle DelayedCall(float seconds, std::function<void()> callback);
    static Sequence CreateSequence() { return Sequence::Create(); }
};

}  // namespace engine
