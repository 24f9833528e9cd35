/*
 * Assembles the UI objects of the demonstration screens in layers. AddButton is built from
 * AddPanel and AddText, which in turn rest on MakeUiObject and Place. The Add functions return the
 * component they made, and callers reach its object through gameObject() to hang children on it.
 */
#include "framework/samples/SampleUi.h"

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qm::samples {

namespace {

// Shared by a button's background and its label, so the centred text sits in the middle. Buttons
// placed at 120 and -120, as on the sample screens, are 240 apart and so leave 240 - 170 = 70
// units between them.
constexpr engine::Vec2 kButtonSize{640, 170};

engine::GameObject* MakeUiObject(engine::GameObject& parent, const std::string& name) {
    auto* object = engine::GameObject::Create(name, &parent);
    object->SetLayer(engine::LayerMask::NameToLayer("UI"));
    // Has to be there before Place or Stretch is called, as both use the result of GetComponent
    // without a null test.
    object->AddComponent<engine::RectTransform>();
    return object;
}

void Place(engine::GameObject& object, engine::Vec2 size, engine::Vec2 anchoredPosition) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(anchoredPosition);
}

}  // namespace

engine::Canvas* AddScreenCanvas(engine::GameObject& root) {
    auto* object = engine::GameObject::Create("Canvas", &root);
    object->SetLayer(engine::LayerMask::NameToLayer("UI"));
    object->AddComponent<engine::RectTransform>();
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    // Weighs width and height equally, so neither side alone sets the scale when the screen is not
    // 9:16.
    scaler->SetMatchWidthOrHeight(0.5f);
    return canvas;
}

engine::Image* AddPanel(engine::GameObject& parent, const std::string& name, engine::Color color,
                        engine::Vec2 size, engine::Vec2 anchoredPosition) {
    auto* object = MakeUiObject(parent, name);
    Place(*object, size, anchoredPosition);
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::Image* AddStretchedPanel(engine::GameObject& parent, const std::string& name,
                                 engine::Color color) {
    auto* object = MakeUiObject(parent, name);
    object->GetComponent<engine::RectTransform>()->Stretch();
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::Text* AddText(engine::GameObject& parent, const std::string& name, const std::string& text,
                      int fontSize, engine::Vec2 size, engine::Vec2 anchoredPosition) {
    auto* object = MakeUiObject(parent, name);
    Place(*object, size, anchoredPosition);
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The dark default suits light panels; on a dark one the caller recolours the returned Text,
    // as MakeScreen does with white.
    label->SetColor(palette::kInk);
    // Labels never catch taps meant for what lies under them.
    label->SetRaycastTarget(false);
    return label;
}

engine::Button* AddButton(engine::GameObject& parent, const std::string& label, engine::Color color,
                          engine::Vec2 anchoredPosition, std::function<void()> onClick) {
    engine::Image* background = AddPanel(parent, label, color, kButtonSize, anchoredPosition);
    auto* button = background->gameObject().AddComponent<engine::Button>();
    button->SetTargetGraphic(background);
    // AddText turns the label's raycast target off, so a tap on the words reaches the background
    // image.
    AddText(background->gameObject(), "Text", label, 64, kButtonSize);
    // An empty function is not connected, since calling one throws std::bad_function_call; the
    // button then has no handler.
    if (onClick) button->onClick.Connect(std::move(onClick));
    return button;
}

}  // namespace qm::samples
