#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

// Tints of a selectable's target graphic per state; they multiply the graphic's own colour.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class Transition { None, ColorTint };

// Base of the UI controls: an interactable flag that combines with every CanvasGroup above,
// and a colour tint of its target graphic that follows hover, press, selection and disabled.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Own flag and every CanvasGroup above.
    bool IsInteractable() const;

    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* graphic);
    Transition transition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; ApplyState(true); }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors) { colors_ = colors; ApplyState(true); }

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    void Select();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    bool hasSelection() const { return hasSelection_; }
    // Re-tints when the state changed (or always when forced).
    void ApplyState(bool force = false);

private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    Color baseColor_ = Color::White();
    SelectionState applied_ = SelectionState::Normal;
    bool appliedOnce_ = false;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

}  // namespace engine
