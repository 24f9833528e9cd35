#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off selectable. A click flips it; its check graphic shows only while on. In a group,
// turning one on turns the others off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    // Changes the value without raising onValueChanged (restoring saved state).
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* graphic);

    Event<bool> onValueChanged;

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
};

}  // namespace engine
