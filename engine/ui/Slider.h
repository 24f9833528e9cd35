#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue set by pressing or dragging along the fill area
// (left to right). The fill stretches to the value and the handle sits at it.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    float minValue() const { return minValue_; }
    void SetMinValue(float v);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0..1 between min and max.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    RectTransform* fillRect() const { return fillRect_.get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return handleRect_.get(); }
    void SetHandleRect(RectTransform* rect);

    Event<float> onValueChanged;

    void OnEnable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateFromPointer(Vec2 screenPos);
    // The area the pointer travels along, in screen pixels (origin bottom-left).
    bool TrackScreenRange(float& left, float& right) const;

    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
    bool wholeNumbers_ = false;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};

}  // namespace engine
