/*
 * Creates the pictures, buttons, cards and labels that skinned screens are made of, and keeps ink
 * labels readable when the theme changes. AddSkinImage is the base: buttons and cards call it for
 * their face, icon, panel and ribbon, so the fallback colour and the theme swap work alike for
 * them. Texts come from popup_skin::AddLabel, and only AddInkLabel attaches the ThemedInk that
 * recolours them; the labels on buttons and ribbons are white.
 */
#include "game/SkinUi.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameSkin.h"
#include "menus/PopupSkin.h"
#include "services/ThemeManager.h"
#include "services/ThemePaths.h"

namespace qm {

namespace {

// The skin's panel and ribbon are 560 x 440 and 500 x 130.
constexpr float kPanelAspect = 440.f / 560.f;
constexpr float kRibbonAspect = 130.f / 500.f;
constexpr engine::Color kDarkInk{0.29f, 0.18f, 0.10f, 1};
constexpr engine::Color kLightInk{0.97f, 0.94f, 1.0f, 1};

}  // namespace

// Only the Halloween theme gets the light ink; another name, even an unknown one, falls to the
// dark ink.
engine::Color ThemedInk::InkFor(const std::string& themeName) {
    return themeName == ThemePaths::kHalloweenTheme ? kLightInk : kDarkInk;
}

// OnEnable calls this too, so a label enabled after a theme change picks up the current ink.
// Without a Text on the same object it does nothing.
void ThemedInk::OnThemeChanged() {
    if (auto* text = GetComponent<engine::Text>()) text->SetColor(InkFor(ThemeManager::CurrentThemeName()));
}

namespace skin_ui {

// Width times the sprite's height over its width: a 500 x 130 sprite at 760 gives 197.6. A missing
// sprite or one of zero width takes the fallback, which also avoids dividing by zero.
float SkinHeight(const std::string& sprite, float width, float fallback) {
    auto skin = GameSkinSprite(sprite);
    if (!skin || skin->rect.width <= 0) return fallback;
    return width * skin->rect.height / skin->rect.width;
}

engine::Image* AddSkinImage(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                            engine::Vec2 size, engine::Vec2 at, engine::Color fallback) {
    engine::Image* image = popup_skin::AddBlock(parent, name, fallback, size, at);
    if (auto skin = GameSkinSprite(sprite)) {
        image->SetSprite(std::move(skin));
        // White leaves the sprite's own colours untinted; the fallback colour is meant for a block
        // without a sprite.
        image->SetColor(engine::Color::White());
    }
    // The theme's picture replaces the skin's when the object becomes active.
    auto* themed = image->gameObject().AddComponent<ThemedImage>();
    // The picture keeps the caller's size when the theme swaps it, so the layout around it holds.
    themed->setNativeSizeOnChange = false;
    themed->m_Image = image;
    return image;
}

engine::Button* AddSkinButton(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                              const std::string& label, engine::Vec2 size, engine::Vec2 at, const std::string& icon) {
    engine::Image* face = AddSkinImage(parent, name, sprite, size, at, popup_skin::kOk);
    face->SetRaycastTarget(true);
    auto* button = face->gameObject().AddComponent<engine::Button>();
    button->SetTargetGraphic(face);
    const float iconSide = size.y * 0.62f;
    // The label's room: the face less its rounded ends, and less the icon on its left.
    float left = -size.x / 2 + 30, right = size.x / 2 - 30;
    // With a label, the icon sits near the left end and moves the label's left limit past itself.
    // On a 400 x 160 button the icon is 99.2 wide at x = -112, so the label runs from -54.4 to
    // 170: 224.4 wide, centred at 57.8.
    if (!icon.empty()) {
        const engine::Vec2 iconAt = label.empty() ? engine::Vec2{0, 4} : engine::Vec2{-size.x / 2 + size.y * 0.55f, 4};
        AddSkinImage(face->gameObject(), "Icon", icon, {iconSide, iconSide}, iconAt)->SetPreserveAspect(true);
        left = iconAt.x + iconSide / 2 + 8;
    }
    if (!label.empty()) {
        engine::Text* text = popup_skin::AddLabel(face->gameObject(), "Text", label, 56, engine::Color::White(),
                                                  {right - left, size.y - 40}, {(left + right) / 2, 6});
        text->SetBold(true);
        // One line, shrunk to fit: a wrapped label would run over the button's edges.
        text->SetWrap(false);
    }
    return button;
}

engine::Image* AddSkinCard(engine::GameObject& parent, float width, engine::Vec2 at, const std::string& titleText) {
    const engine::Vec2 size{width, width * kPanelAspect};
    engine::Image* panel = AddSkinImage(parent, "Panel", "panel", size, at, popup_skin::kMessage.body);
    // The panel catches taps on the card so they never reach what lies below.
    panel->SetRaycastTarget(true);
    // Seven tenths of the card's width: 616 x 160 on a card 880 wide. Its centre lies 10 below the
    // panel's top edge, so about 70 of its height stands out above the card.
    const engine::Vec2 ribbonSize{width * 0.7f, width * 0.7f * kRibbonAspect};
    engine::Image* ribbon = AddSkinImage(panel->gameObject(), "Ribbon", "panel_header", ribbonSize,
                                         {0, size.y / 2 - 10}, popup_skin::kMessage.header);
    engine::Text* title = popup_skin::AddLabel(ribbon->gameObject(), "Title", titleText, 68, engine::Color::White(),
                                               {ribbonSize.x - 150, ribbonSize.y - 40}, {0, 6});
    title->SetBold(true);
    return panel;
}

engine::Text* AddInkLabel(engine::GameObject& parent, const std::string& name, const std::string& text, int fontSize,
                          engine::Vec2 size, engine::Vec2 at) {
    engine::Text* label = popup_skin::AddLabel(parent, name, text, fontSize, kDarkInk, size, at);
    // The label is created in dark ink; ThemedInk sets the theme's ink once it is enabled.
    label->gameObject().AddComponent<ThemedInk>();
    return label;
}

}  // namespace skin_ui

}  // namespace qm
