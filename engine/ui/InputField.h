#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Text;

// A one-line text entry. A click focuses it; while focused it takes the typed text of each
// frame, backspace deletes the last character and return submits. Losing the focus ends
// the edit. The placeholder shows while the text is empty.
class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
public:
    const std::string& text() const { return text_; }
    // Sets the text (cut to the character limit) and raises onValueChanged when it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    // Characters (not bytes) allowed; 0 = no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    Text* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(Text* text);
    Graphic* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool isFocused() const { return focused_; }
    // Focuses the field (selecting it in the event system).
    void ActivateInputField();
    // Ends editing: raises onEndEdit once.
    void DeactivateInputField();

    Event<std::string> onValueChanged;
    Event<std::string> onSubmit;
    Event<std::string> onEndEdit;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;

private:
    void Assign(std::string text, bool notify);
    void UpdateLabel();

    std::string text_;
    int characterLimit_ = 0;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
};

}  // namespace engine
