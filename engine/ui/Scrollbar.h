#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class ScrollbarDirection { LeftToRight, BottomToTop };

// A handle sliding along a track: value 0..1 is the handle's place, size 0..1 its length
// (the visible fraction of a scroll view). Dragging the handle or pressing the track moves it.
class Scrollbar : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float s);
    ScrollbarDirection direction() const { return direction_; }
    void SetDirection(ScrollbarDirection d);

    // The handle; its parent is the track it slides along.
    RectTransform* handleRect() const { return handleRect_.get(); }
    void SetHandleRect(RectTransform* rect);

    Event<float> onValueChanged;

    void OnEnable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateFromPointer(Vec2 screenPos);
    int axis() const { return direction_ == ScrollbarDirection::LeftToRight ? 0 : 1; }

    float value_ = 0;
    float size_ = 0.2f;
    ScrollbarDirection direction_ = ScrollbarDirection::BottomToTop;
    Ref<RectTransform> handleRect_;
};

}  // namespace engine
