/*
 * Maps a horizontal pointer position to a value between two limits and shows it through the
 * anchors of the fill and the handle. Pointer input becomes a fraction of the track's screen
 * width, then a value, and ends in Set, as do changes to the limits. Set clamps, redraws and
 * notifies only on a real change.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::ClampValue(float v) const {
    if (!std::isfinite(v)) {
        Log::Error("Slider '{}': value {} is not a number; kept {}", name(), v, value_);
        return value_;
    }
    // The limits may be given in reverse; std::clamp needs them in order.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    if (clamped == value_) {
        // An unchanged value can still need a redraw: at 0.5, raising the maximum from 1 to 2
        // moves the handle from 0.5 to 0.25.
        UpdateVisuals();
        return;
    }
    value_ = clamped;
    UpdateVisuals();
    if (notify) Guarded("Slider.onValueChanged", [&] { onValueChanged.Invoke(value_); });
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. Reversed ones work, as both signs flip: from 10 down to
    // 0, value 8 gives -2 / -10 = 0.2.
    if (minValue_ == maxValue_) return 0;
    return mathf::Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

// With limits 10 and 20, 0.25 gives 12.5; with whole numbers on, that is stored as 13 and the
// handle snaps to 0.3.
void Slider::SetNormalizedValue(float t) { SetValue(mathf::Lerp(minValue_, maxValue_, mathf::Clamp01(t))); }

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (auto* fill = fillRect_.get()) {
        fill->SetAnchorMin({0, 0});
        fill->SetAnchorMax({t, 1});
    }
    if (auto* handle = handleRect_.get()) {
        handle->SetAnchorMin({t, 0});
        handle->SetAnchorMax({t, 1});
    }
}

bool Slider::TrackScreenRange(float& left, float& right) const {
    // The fill's or the handle's parent is the track; else the slider itself.
    const RectTransform* track = nullptr;
    for (const RectTransform* part : {fillRect_.get(), handleRect_.get()}) {
        // The fill's parent wins; the handle's is tried only if the fill gave no track.
        if (!part || track) continue;
        if (GameObject* parent = part->gameObject().parent()) track = parent->GetComponent<RectTransform>();
    }
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return false;
    const Rect r = track->rect();
    const UiAffine toScreen = track->LocalToScreen();
    left = toScreen.Apply(r.min()).x;
    right = toScreen.Apply(Vec2{r.x + r.width, r.y}).x;
    // A track with almost no width on screen is refused, which protects the division in
    // UpdateFromPointer.
    return std::fabs(right - left) > 1e-3f;
}

void Slider::UpdateFromPointer(Vec2 screenPos) {
    float left = 0, right = 0;
    if (!TrackScreenRange(left, right)) return;
    // For a track from 100 to 300, x = 150 gives 0.25. A mirrored track, with left greater than
    // right, works too because the difference keeps its sign.
    SetNormalizedValue((screenPos.x - left) / (right - left));
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!IsInteractable()) return;
    UpdateFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (!IsInteractable()) return;
    UpdateFromPointer(data.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

}  // namespace engine
