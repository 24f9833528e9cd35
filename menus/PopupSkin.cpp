/*
 * Makes the popups' visual pieces from plain coloured rectangles and text. MakeUiObject creates
 * each object on the UI layer with its size and position; AddBlock and AddLabel put an image or
 * text on it, and AddButton and AddCard stack those into larger pieces. Blocks and labels ignore
 * taps unless the caller turns that on, which the button's holder and the card's body do. Within a
 * piece, parts are added from back to front.
 */
#include "menus/PopupSkin.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qm::popup_skin {

namespace {

constexpr float kFrameWidth = 10;
constexpr float kHeaderHeight = 150;
// The shadow has the card's own size, so this shift leaves a strip of 18 units showing below the
// card.
constexpr float kShadowDrop = 18;
constexpr float kButtonLip = 12;

engine::GameObject* MakeUiObject(engine::GameObject& parent, const std::string& name,
                                 engine::Vec2 size, engine::Vec2 anchoredPosition) {
    auto* object = engine::GameObject::Create(name, &parent);
    object->SetLayer(engine::LayerMask::NameToLayer("UI"));
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(anchoredPosition);
    return object;
}

// Scales the colour channels and keeps alpha; by below 1 darkens, so 0.68 leaves 68 percent of
// each channel.
engine::Color Darker(engine::Color c, float by) {
    return {c.r * by, c.g * by, c.b * by, c.a};
}

}  // namespace

engine::Image* AddBlock(engine::GameObject& parent, const std::string& name, engine::Color color,
                        engine::Vec2 size, engine::Vec2 anchoredPosition) {
    auto* image = MakeUiObject(parent, name, size, anchoredPosition)->AddComponent<engine::Image>();
    image->SetColor(color);
    // Decoration never steals a tap from the background catcher or a button.
    image->SetRaycastTarget(false);
    return image;
}

engine::Text* AddLabel(engine::GameObject& parent, const std::string& name, const std::string& text,
                       int fontSize, engine::Color color, engine::Vec2 size,
                       engine::Vec2 anchoredPosition) {
    auto* label = MakeUiObject(parent, name, size, anchoredPosition)->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    // Translations run longer than English: they shrink to their box, down to half size.
    label->SetBestFit(true, std::max(1, fontSize / 2));
    return label;
}

engine::Button* AddButton(engine::GameObject& parent, const std::string& name,
                          const std::string& label, engine::Color color, engine::Vec2 size,
                          engine::Vec2 anchoredPosition) {
    // The holder is the darker lip and catches the tap; the face sits on it, raised.
    engine::GameObject* holder = MakeUiObject(parent, name, size, anchoredPosition);
    auto* lip = holder->AddComponent<engine::Image>();
    lip->SetColor(Darker(color, 0.68f));
    lip->SetRaycastTarget(true);
    // The face is shorter by the lip and raised by half of it, so the tops line up and the lip
    // shows below. For a height of 150 the face is 138 high, moved up 6, and covers -63 to 75 in a
    // holder of -75 to 75.
    engine::Image* face =
        AddBlock(*holder, "Face", color, {size.x, size.y - kButtonLip}, {0, kButtonLip / 2});
    AddBlock(face->gameObject(), "Shine", engine::Color::White().WithAlpha(0.12f),
             {size.x - 20, (size.y - kButtonLip) * 0.32f}, {0, (size.y - kButtonLip) * 0.28f});
    auto* button = holder->AddComponent<engine::Button>();
    // The holder takes the tap while the face is the button's target graphic.
    button->SetTargetGraphic(face);
    // The label hangs under the face, so it is centred on the raised part rather than on the whole
    // holder.
    engine::Text* text = AddLabel(face->gameObject(), "Text", label, 60, engine::Color::White(),
                                  {size.x, size.y - kButtonLip});
    text->SetBold(true);
    return button;
}

Card AddCard(engine::GameObject& parent, const PopupStyle& style, engine::Vec2 size,
             const std::string& title) {
    // An object without an image of its own: shadow, frame and body hang under it, so scaling it
    // scales the whole card.
    engine::GameObject* panel = MakeUiObject(parent, "Panel", size, {});
    AddBlock(*panel, "Shadow", engine::Color::Black().WithAlpha(0.35f), size, {0, -kShadowDrop});
    AddBlock(*panel, "Frame", style.frame, size);
    const engine::Vec2 inner{size.x - 2 * kFrameWidth, size.y - 2 * kFrameWidth};
    engine::Image* body = AddBlock(*panel, "Body", style.body, inner);
    // The body catches taps on the card so they never reach the background catcher.
    body->SetRaycastTarget(true);
    // Puts the band's top on the body's top edge. For a body 800 high this is 400 - 75 = 325, and
    // the band covers 250 to 400.
    const float headerY = inner.y / 2 - kHeaderHeight / 2;
    engine::Image* header = AddBlock(body->gameObject(), "Header", style.header,
                                     {inner.x, kHeaderHeight}, {0, headerY});
    // A strip 8 high along the band's bottom: its centre is 4 above the edge, so it stays inside
    // the band.
    AddBlock(header->gameObject(), "HeaderEdge", Darker(style.header, 0.75f), {inner.x, 8},
             {0, -kHeaderHeight / 2 + 4});
    // Keeps 110 units free on each side of the title, room for a close button in the corner
    // without moving the title off centre.
    engine::Text* titleText = AddLabel(header->gameObject(), "Title", title, 64, style.titleInk,
                                       {inner.x - 220, kHeaderHeight - 20});
    titleText->SetBold(true);
    return {panel, &body->gameObject(), titleText};
}

}  // namespace qm::popup_skin
