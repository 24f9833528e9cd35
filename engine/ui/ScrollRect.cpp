/*
 * Moves a content rectangle behind a viewport by drag, wheel, scrollbar or normalized position.
 * Each of these works out a shift in screen pixels (origin bottom-left) and hands it to
 * MoveContent, which writes the anchored position. CalculateOffset is the shared test for content
 * pulled past an edge. LateUpdate measures the velocity during a drag, applies spring and inertia
 * once it is over, and ends with NotifyIfMoved, which updates the scrollbars and raises the event.
 * Bounds are measured from the transforms on every use, so they follow each move at once.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

namespace {

Rect ScreenBoundsOf(const RectTransform& rt) {
    const Rect r = rt.rect();
    const UiAffine m = rt.LocalToScreen();
    // Starts with an inverted box so that the first corner sets both ends; testing all four
    // corners also covers rotated elements.
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{-lo.x, -lo.y};
    for (Vec2 p : {r.min(), Vec2{r.x + r.width, r.y}, r.max(), Vec2{r.x, r.y + r.height}}) {
        const Vec2 s = m.Apply(p);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return Rect::MinMax(lo, hi);
}

// Stretch beyond the bounds shrinks the further it goes, as a rubber band.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    const float sign = overStretching < 0 ? -1.f : 1.f;
    // The result approaches viewSize but does not reach it. In a 400 pixel view a pull of 100
    // gives 1 - 1 / 1.1375, about 0.12, times 400: roughly 48 pixels.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// Critically damped spring towards target (as in Game Programming Gems 4, 1.10).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // The floor keeps the division below from blowing up when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // No overshoot past the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

float Axis(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (auto* v = viewport_.get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::valid() const { return content_.get() && viewport(); }

Rect ScrollRect::ViewBounds() const {
    const RectTransform* v = viewport();
    return v ? ScreenBoundsOf(*v) : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    const RectTransform* c = content_.get();
    if (!c) return {};
    Rect bounds = ScreenBoundsOf(*c);
    const Rect view = ViewBounds();
    const Vec2 pivot = c->pivot();
    // Widen to the view around the pivot where the content is smaller.
    if (float excess = view.width - bounds.width; excess > 0) {
        bounds.x -= excess * pivot.x;
        bounds.width = view.width;
    }
    if (float excess = view.height - bounds.height; excess > 0) {
        bounds.y -= excess * pivot.y;
        bounds.height = view.height;
    }
    return bounds;
}

// Returns the shift that would bring the content back to the edge after a move by delta, or zero
// if it still covers the view. With a view from 0 to 400, content starting at 30 gives -30, and
// content ending at 350 gives 50. Gaps up to 0.001 are ignored so that rounding does not set off
// the spring.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType_ == MovementType::Unrestricted || !valid()) return offset;
    const Rect view = ViewBounds();
    const Rect c = ContentBounds();
    if (horizontal_) {
        const float minOffset = view.x - (c.x + delta.x);
        const float maxOffset = view.x + view.width - (c.x + c.width + delta.x);
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        const float minOffset = view.y - (c.y + delta.y);
        const float maxOffset = view.y + view.height - (c.y + c.height + delta.y);
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::MoveContent(Vec2 deltaPixels) {
    RectTransform* c = content_.get();
    if (!c || (deltaPixels.x == 0 && deltaPixels.y == 0)) return;
    // Each move adds to the stored position, so a single NaN would stay in it for good.
    if (!std::isfinite(deltaPixels.x) || !std::isfinite(deltaPixels.y)) {
        Log::Error("ScrollRect '{}': content move is not finite; ignored", name());
        return;
    }
    // Pixels -> the parent's units, where the anchored position lives.
    UiAffine parentToScreen;
    if (GameObject* parent = c->gameObject().parent())
        if (auto* prt = parent->GetComponent<RectTransform>()) parentToScreen = prt->LocalToScreen();
    const UiAffine inv = parentToScreen.Inverse();
    // Subtracting the mapped origin removes the translation and leaves only scale and rotation, as
    // a shift needs. At a canvas scale of 2, 100 pixels become 50 units.
    const Vec2 local = inv.Apply(deltaPixels) - inv.Apply(Vec2{});
    c->SetAnchoredPosition(c->anchoredPosition() + local);
}

float ScrollRect::horizontalNormalizedPosition() const {
    if (!valid()) return 0;
    const Rect view = ViewBounds(), c = ContentBounds();
    // Content that fits has no hidden part to divide by, so only the two ends are reported.
    if (c.width <= view.width + 0.001f) return view.x > c.x + 0.001f ? 1.f : 0.f;
    // With the view at 0 and 400 wide, and content at -150 and 1000 wide, this is 150 / 600 =
    // 0.25.
    return (view.x - c.x) / (c.width - view.width);
}

float ScrollRect::verticalNormalizedPosition() const {
    if (!valid()) return 0;
    const Rect view = ViewBounds(), c = ContentBounds();
    if (c.height <= view.height + 0.001f) return view.y > c.y + 0.001f ? 1.f : 0.f;
    // As y points up, 0 is the bottom of the content and 1 the top.
    return (view.y - c.y) / (c.height - view.height);
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAxis(0, p.x);
    SetNormalizedAxis(1, p.y);
}

void ScrollRect::SetNormalizedAxis(int axis, float t) {
    if (!valid()) return;
    if (!std::isfinite(t)) {
        Log::Error("ScrollRect '{}': normalized position is not a number; ignored", name());
        return;
    }
    const Rect view = ViewBounds(), c = ContentBounds();
    const float hidden = Axis(c.size(), axis) - Axis(view.size(), axis);
    // The inverse of the normalized getters: t = 0.25 with 600 hidden pixels puts the content
    // minimum 150 below the view's. t is not limited to 0..1, so other values push the content
    // past its edge.
    const float wantMin = Axis(view.min(), axis) - t * hidden;
    Vec2 delta;
    SetAxis(delta, axis, wantMin - Axis(c.min(), axis));
    MoveContent(delta);
}

void ScrollRect::LateUpdate() {
    if (!valid()) return;
    const float dt = world().time().unscaledDeltaTime();
    const Vec2 offset = CalculateOffset({});
    const Vec2 current = ContentBounds().min();
    if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{}) && dt > 0) {
        Vec2 position = current;
        for (int axis = 0; axis < 2; ++axis) {
            // Past an edge the spring takes over from inertia on that axis, while the other axis
            // may go on gliding.
            if (movementType_ == MovementType::Elastic && Axis(offset, axis) != 0) {
                float speed = Axis(velocity_, axis);
                const float p = Axis(position, axis);
                SetAxis(position, axis, SmoothDamp(p, p + Axis(offset, axis), speed, elasticity_, dt));
                // Speeds below 1 pixel per second are cut to zero so that the motion comes to an
                // end instead of creeping.
                if (std::fabs(speed) < 1) speed = 0;
                SetAxis(velocity_, axis, speed);
            } else if (inertia_) {
                // The rate is the share of speed left after one second, so the slowdown does not
                // depend on the frame rate: at 0.1, a speed of 1000 falls to 100 in a second
                // however many frames that takes.
                float v = Axis(velocity_, axis) * std::pow(decelerationRate_, dt);
                if (std::fabs(v) < 1) v = 0;
                SetAxis(velocity_, axis, v);
                SetAxis(position, axis, Axis(position, axis) + v * dt);
            } else {
                SetAxis(velocity_, axis, 0);
            }
        }
        if (!horizontal_) { position.x = current.x; velocity_.x = 0; }
        if (!vertical_) { position.y = current.y; velocity_.y = 0; }
        // Corrects the position before it is applied, so clamped content is not shown past its
        // edge even for a frame.
        if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - current);
        MoveContent(position - current);
    }
    if (dragging_ && inertia_ && dt > 0 && havePrev_) {
        const Vec2 now = ContentBounds().min();
        const Vec2 fresh = (now - prevContentMin_) / dt;
        // Blends in the newest speed, by 0.2 at a frame of 0.02 seconds, so that one uneven frame
        // before release does not decide the throw.
        velocity_ = Vec2::Lerp(velocity_, fresh, std::min(1.f, dt * 10));
    }
    // Taken after this frame's move, as the base for the next frame's speed.
    prevContentMin_ = ContentBounds().min();
    havePrev_ = true;
    NotifyIfMoved();
}

void ScrollRect::Link(Ref<Scrollbar>& slot, ScopedConnection& link, Scrollbar* bar, int axis) {
    // The old bar must be cut off first, or it would go on moving the content. A null bar just
    // unlinks.
    link.Disconnect();
    slot = bar;
    if (bar) link = bar->onValueChanged.Connect([this, axis](float v) { SetNormalizedAxis(axis, v); });
    UpdateScrollbars();
}

void ScrollRect::UpdateScrollbars() {
    if (!valid()) return;
    const Rect view = ViewBounds(), c = ContentBounds();
    if (Scrollbar* h = horizontalBar_.get()) {
        // The handle shows the visible share: a 400 pixel view over 1000 pixels of content gives
        // 0.4.
        h->SetSize(c.width > 0 ? view.width / c.width : 1);
        // Set without notifying, because the bar's change event leads back to SetNormalizedAxis
        // and would move the content again.
        h->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (Scrollbar* v = verticalBar_.get()) {
        v->SetSize(c.height > 0 ? view.height / c.height : 1);
        v->SetValueWithoutNotify(verticalNormalizedPosition());
    }
}

void ScrollRect::NotifyIfMoved() {
    const RectTransform* c = content_.get();
    if (!c) return;
    const Vec2 now = c->anchoredPosition();
    if (notifiedOnce_ && now == notifiedAnchored_) return;
    // The first call only records the position and sets up the scrollbars; there is no earlier
    // position to have moved from, so no event is raised.
    const bool first = !notifiedOnce_;
    notifiedAnchored_ = now;
    notifiedOnce_ = true;
    UpdateScrollbars();
    if (!first) Guarded("ScrollRect.onValueChanged", [&] { onValueChanged.Invoke(normalizedPosition()); });
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*data*/) { velocity_ = {}; }

bool ScrollRect::ForwardsDrag(const PointerEventData& data) const {
    const Vec2 d = data.position - data.pressPosition;
    const bool mostlyHorizontal = std::fabs(d.x) > std::fabs(d.y);
    // A drag of (30, 10) on a vertical-only list counts as horizontal and is forwarded. Equal
    // parts count as vertical.
    return mostlyHorizontal ? !horizontal_ : !vertical_;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    // A drag this view cannot follow goes to the scroll view around it (a list on a page).
    forwardTo_.reset();
    if (ForwardsDrag(data) && gameObject().parent()) {
        // The search starts at the parent, since starting here would find this view itself and
        // recurse.
        if (GameObject* outer = ui_events::GetEventHandler<IDragHandler>(gameObject().parent())) {
            forwardTo_ = outer;
            ui_events::Execute<IBeginDragHandler>(outer, "OnBeginDrag",
                                                  [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            // dragging_ stays false on this path, which is how a derived view can tell that the
            // drag is not its own.
            return;
        }
    }
    // While one pointer drags, a second one cannot take over.
    if (!valid() || dragging_) return;
    dragging_ = true;
    dragPointer_ = data.pointerId;
    pointerStart_ = data.position;
    contentStart_ = ContentBounds().min();
    velocity_ = {};
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (GameObject* outer = forwardTo_.get()) {
        ui_events::Execute<IDragHandler>(outer, "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
        return;
    }
    if (!dragging_ || data.pointerId != dragPointer_ || !valid()) return;
    const Vec2 current = ContentBounds().min();
    // Measured from the start of the drag rather than summed from frame deltas, so rounding does
    // not build up and the content stays under the finger.
    Vec2 position = contentStart_ + (data.position - pointerStart_);
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    const Vec2 offset = CalculateOffset(position - current);
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        const Rect view = ViewBounds();
        // The content was just put back on the edge; since offset points inwards, subtracting its
        // damped form lets it out again by less. A pull 100 past the left edge of a 400 pixel view
        // shows as about 48.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    MoveContent(position - current);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (forwardTo_) {
        GameObject* outer = forwardTo_.get();
        // Cleared before the call so that the forwarding is over whatever the handler does.
        // Execute returns early if the outer object is null.
        forwardTo_.reset();
        ui_events::Execute<IEndDragHandler>(outer, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        return;
    }
    if (data.pointerId != dragPointer_) return;
    dragging_ = false;
    dragPointer_ = -1;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!valid()) return;
    Vec2 delta = data.scrollDelta;
    // Wheel up has to move the content down to show what lies above.
    delta.y = -delta.y;
    if (vertical_ && !horizontal_) {
        // A view with one axis follows whichever wheel direction is stronger, so an ordinary
        // vertical wheel also scrolls a horizontal list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    delta *= scrollSensitivity_;
    // Only clamped content is held at the edge here; elastic content may go past it and is drawn
    // back by the spring in LateUpdate.
    if (movementType_ == MovementType::Clamped) delta += CalculateOffset(delta);
    MoveContent(delta);
}

}  // namespace engine
