/*
 * Turns pointer positions into a 0..1 value and draws that value by moving the handle's anchors.
 * Presses and drags are converted in the track's local space and go through Set, which clamps,
 * redraws and then notifies. Changes of size, direction or handle only redraw.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Scrollbar::Set(float v, bool notify) {
    if (!std::isfinite(v)) {
        Log::Error("Scrollbar '{}': value is not a number; kept {}", name(), value_);
        return;
    }
    v = mathf::Clamp01(v);
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    // Runs after the value and the handle are updated, so a listener reads the new state. Setting
    // an equal value redraws but stays silent.
    if (changed && notify) Guarded("Scrollbar.onValueChanged", [&] { onValueChanged.Invoke(value_); });
}

void Scrollbar::SetSize(float s) {
    size_ = std::isfinite(s) ? mathf::Clamp01(s) : size_;
    UpdateVisuals();
}

void Scrollbar::SetDirection(ScrollbarDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect_.get();
    if (!handle) return;
    // The handle has only 1 - size of the track to move in: value 0.5 with size 0.2 spans 0.4 to
    // 0.6, and value 1 spans 0.8 to 1.
    const float start = value_ * (1 - size_);
    Vec2 lo{0, 0}, hi{1, 1};
    if (axis() == 0) {
        lo.x = start;
        hi.x = start + size_;
    } else {
        lo.y = start;
        hi.y = start + size_;
    }
    handle->SetAnchorMin(lo);
    handle->SetAnchorMax(hi);
}

void Scrollbar::UpdateFromPointer(Vec2 screenPos) {
    const RectTransform* handle = handleRect_.get();
    GameObject* trackGo = handle ? handle->gameObject().parent() : nullptr;
    const RectTransform* track = trackGo ? trackGo->GetComponent<RectTransform>() : GetComponent<RectTransform>();
    if (!track) return;
    // The handle's centre follows the pointer within the track, less half a handle each end.
    const UiAffine toLocal = track->LocalToScreen().Inverse();
    const Vec2 local = toLocal.Apply(screenPos);
    const Rect r = track->rect();
    const float length = axis() == 0 ? r.width : r.height;
    const float travel = length * (1 - size_);
    // A handle that fills the track has nowhere to go; returning here also avoids dividing by
    // zero.
    if (travel <= 1e-3f) return;
    // With a 200 long track and size 0.2, a pointer 100 along gives (100 - 20) / 160 = 0.5. Set
    // clamps results past either end.
    const float along = (axis() == 0 ? local.x - r.x : local.y - r.y) - length * size_ / 2;
    SetValue(along / travel);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) UpdateFromPointer(data.position);
}

void Scrollbar::OnDrag(PointerEventData& data) {
    if (IsInteractable()) UpdateFromPointer(data.position);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

}  // namespace engine
