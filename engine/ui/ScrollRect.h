#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class RectTransform;
class Scrollbar;

enum class MovementType { Unrestricted, Elastic, Clamped };

// Drags a content rect inside a viewport, with inertia, bounds (elastic spring-back or hard
// clamp) and the scroll wheel. Motion is worked out in screen pixels and applied to the
// content's anchored position; it runs on unscaled time so a paused game still scrolls.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // The visible area; its own RectTransform when none is set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }

    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType t) { movementType_ = t; }
    // Seconds the elastic spring-back takes, roughly.
    float elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds < 0 ? 0 : seconds; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    // Fraction of the velocity left after one second.
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate) { decelerationRate_ = mathf::Clamp01(rate); }
    // Pixels per wheel step.
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float pixels) { scrollSensitivity_ = pixels; }

    // Screen pixels per second.
    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }

    // 0..1 per axis: x 0 = left edge shown, y 0 = bottom edge shown.
    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float t) { SetNormalizedAxis(0, t); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t) { SetNormalizedAxis(1, t); }

    bool dragging() const { return dragging_; }

    // Scrollbars that show the visible part and scroll the view when moved.
    Scrollbar* horizontalScrollbar() const { return horizontalBar_.get(); }
    void SetHorizontalScrollbar(Scrollbar* bar) { Link(horizontalBar_, horizontalBarLink_, bar, 0); }
    Scrollbar* verticalScrollbar() const { return verticalBar_.get(); }
    void SetVerticalScrollbar(Scrollbar* bar) { Link(verticalBar_, verticalBarLink_, bar, 1); }

    Event<Vec2> onValueChanged;

    void LateUpdate() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    // Bounds in screen pixels (origin bottom-left). The content is widened to the view where
    // it is smaller, so a short list rests at its top (or left).
    Rect ViewBounds() const;
    Rect ContentBounds() const;
    // How far the content must move so that, moved by delta first, it lies within the bounds.
    Vec2 CalculateOffset(Vec2 delta) const;
    // Moves the content by screen pixels.
    void MoveContent(Vec2 deltaPixels);
    bool valid() const;
    // Notifies onValueChanged when the content moved since the last notice.
    void NotifyIfMoved();

private:
    void SetNormalizedAxis(int axis, float t);
    void Link(Ref<Scrollbar>& slot, ScopedConnection& link, Scrollbar* bar, int axis);
    void UpdateScrollbars();
    bool ForwardsDrag(const PointerEventData& data) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 40;

    Vec2 velocity_;
    bool dragging_ = false;
    Ref<GameObject> forwardTo_;
    Ref<Scrollbar> horizontalBar_, verticalBar_;
    ScopedConnection horizontalBarLink_, verticalBarLink_;  // outer drag handler taking over a drag across our axis
    int dragPointer_ = -1;
    Vec2 pointerStart_;
    Vec2 contentStart_;  // content bounds minimum at drag start, pixels
    Vec2 prevContentMin_;
    bool havePrev_ = false;
    Vec2 notifiedAnchored_;
    bool notifiedOnce_ = false;
};

}  // namespace engine
