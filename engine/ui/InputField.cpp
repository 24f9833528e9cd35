/*
 * Edits a UTF-8 string from the keyboard and keeps a label and a placeholder in step with it. Text
 * changes go through Assign, which applies the limit, updates the label and raises onValueChanged
 * if asked. Focus follows selection: ActivateInputField selects the object, OnSelect sets
 * focused_, OnUpdateSelected then reads the keys, and DeactivateInputField closes the edit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// UTF-8 bytes after the first of a character look like 10xxxxxx, so counting the other bytes
// counts code points.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t CodepointCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

// Cuts after `limit` code points, never inside one.
void TruncateCodepoints(std::string& s, size_t limit) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
        // The cut falls on the first byte of the next character: with limit 2, "aéb" is cut at
        // byte 3 and keeps "aé", whose second letter takes two bytes.
        if (count == limit) {
            s.resize(i);
            return;
        }
        ++count;
    }
}

void PopCodepoint(std::string& s) {
    while (!s.empty() && IsContinuation(static_cast<unsigned char>(s.back()))) s.pop_back();
    if (!s.empty()) s.pop_back();
}

// Typed text without control characters (keys like return arrive as keys, not text).
std::string Printable(const std::string& typed) {
    std::string out;
    // The unsigned cast matters: where char is signed, the bytes of non-ASCII characters are
    // negative and would fail the test.
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    return out;
}

}  // namespace

void InputField::SetText(std::string text) { Assign(std::move(text), true); }

void InputField::SetTextWithoutNotify(std::string text) { Assign(std::move(text), false); }

void InputField::Assign(std::string text, bool notify) {
    if (characterLimit_ > 0 && CodepointCount(text) > static_cast<size_t>(characterLimit_))
        TruncateCodepoints(text, static_cast<size_t>(characterLimit_));
    if (text == text_) return;
    text_ = std::move(text);
    UpdateLabel();
    if (notify) Guarded("InputField.onValueChanged", [&] { onValueChanged.Invoke(text_); });
}

void InputField::SetCharacterLimit(int limit) {
    if (limit < 0) {
        Log::Error("InputField '{}': character limit {} is negative; using no limit", name(), limit);
        limit = 0;
    }
    characterLimit_ = limit;
    // Passes a copy of the current text through Assign, so a lower limit cuts it at once and
    // listeners hear of it.
    Assign(text_, true);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (auto* t = textComponent_.get(); t && t->text() != text_) t->SetText(text_);
    if (auto* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // An object already selected gets no new selection here; it is focused directly, as after an
    // edit that ended without deselecting.
    if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() != &gameObject()) {
        es->SetSelectedGameObject(&gameObject());  // OnSelect focuses
        return;
    }
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that calls back in returns early and onEndEdit is
    // raised once per edit.
    focused_ = false;
    Guarded("InputField.onEndEdit", [&] { onEndEdit.Invoke(text_); });
}

void InputField::OnPointerClick(PointerEventData& /*data*/) { ActivateInputField(); }

void InputField::OnSelect() {
    Selectable::OnSelect();
    if (isActiveAndEnabled() && IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

void InputField::OnUpdateSelected() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    Input* current = Input::Current();
    if (!current) return;
    Input& input = *current;
    // Backspace and typing in one frame are applied to a copy, backspace first, so listeners get
    // one change.
    std::string edited = text_;
    if (input.GetKeyDown("backspace")) PopCodepoint(edited);
    edited += Printable(input.inputString());
    Assign(std::move(edited), true);
    if (input.GetKeyDown("return")) {
        Guarded("InputField.onSubmit", [&] { onSubmit.Invoke(text_); });
        // The edit ends before the selection is cleared, so the deselect finds focused_ false and
        // raises no second onEndEdit. The check below leaves a selection that a handler has moved
        // elsewhere.
        DeactivateInputField();
        if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
            es->SetSelectedGameObject(nullptr);
    }
}

}  // namespace engine
