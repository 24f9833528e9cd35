/*
 * Builds the interface pieces of the story and stage lists from skin pictures that depend on the
 * theme. MakeUiObject is the base of them all: AddSkinImage and AddText put a graphic on its
 * object, and both button makers start from AddSkinImage and turn that image into the button's
 * face. Pictures are looked up through SkinSprite, and SetSkinSprite applies them only when one is
 * found.
 */
#include "story/StorySkin.h"

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameSkin.h"
#include "services/AudioManager.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "services/LocalizationTool/SupportedLanguage.h"
#include "services/ThemeManager.h"
#include "services/ThemedImage.h"

namespace qm::story_skin {

// The returned object already carries its RectTransform, so callers add just the graphic and may
// fetch the rectangle at once, as AddThemeBackdrop does.
engine::GameObject* MakeUiObject(engine::GameObject& parent, const std::string& name,
                                 engine::Vec2 size, engine::Vec2 at) {
    auto* object = engine::GameObject::Create(name, &parent);
    object->SetLayer(engine::LayerMask::NameToLayer("UI"));
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return object;
}

std::shared_ptr<const engine::Sprite> SkinSprite(const std::string& name) {
    // Having no current theme and having a theme without this picture end the same way, in the
    // baked skin.
    if (ThemePtr theme = ThemeManager::CurrentTheme())
        if (auto themed = theme->GetImage(name)) return themed;
    return GameSkinSprite(name);
}

// White removes any tint, so the picture shows in its own colours. When no picture is found, both
// the old sprite and the old colour stay.
void SetSkinSprite(engine::Image& image, const std::string& name) {
    if (auto sprite = SkinSprite(name)) {
        image.SetSprite(std::move(sprite));
        image.SetColor(engine::Color::White());
    }
}

engine::Image* AddSkinImage(engine::GameObject& parent, const std::string& name,
                            const std::string& sprite, engine::Color fallback, engine::Vec2 size,
                            engine::Vec2 at) {
    engine::GameObject* object = MakeUiObject(parent, name, size, at);
    auto* image = object->AddComponent<engine::Image>();
    // Must come before SetSkinSprite, which replaces it with white on success. The other way
    // round, the fallback would tint the picture.
    image->SetColor(fallback);
    image->SetRaycastTarget(false);
    SetSkinSprite(*image, sprite);
    auto* themed = object->AddComponent<ThemedImage>();
    // Keeps the size the caller asked for when a theme change swaps the picture.
    themed->setNativeSizeOnChange = false;
    return image;
}

engine::Text* AddText(engine::GameObject& parent, const std::string& name, const std::string& text,
                      int fontSize, engine::Color color, engine::Vec2 size, engine::Vec2 at) {
    engine::GameObject* object = MakeUiObject(parent, name, size, at);
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The lower limit is half the size by integer division: 45 gives 22.
    label->SetBestFit(true, fontSize / 2);
    label->SetRaycastTarget(false);
    return label;
}

// Sizes follow the button: one of 400 x 150 gets a label of font size 54 in a box of 328 x 90,
// raised by 6.
engine::Button* AddSkinButton(engine::GameObject& parent, const std::string& name,
                              const std::string& sprite, const std::string& label,
                              engine::Vec2 size, engine::Vec2 at) {
    engine::Image* face = AddSkinImage(parent, name, sprite, engine::Color{0.95f, 0.6f, 0.2f, 1}, size, at);
    // AddSkinImage turned taps off, so the face has to take them again for the button to work.
    face->SetRaycastTarget(true);
    auto* button = face->gameObject().AddComponent<engine::Button>();
    button->SetTargetGraphic(face);
    // The label sits a little above the centre, on the face rather than on its lip.
    engine::Text* text = AddText(face->gameObject(), "Text", label, static_cast<int>(size.y * 0.36f), kLabelInk,
                                 {size.x * 0.82f, size.y * 0.6f}, {0, size.y * 0.04f});
    text->SetBold(true);
    return button;
}

engine::Button* AddIconButton(engine::GameObject& parent, const std::string& name,
                              const std::string& icon, engine::Vec2 size, engine::Vec2 at) {
    engine::Image* face =
        AddSkinImage(parent, name, "button_round", engine::Color{0.95f, 0.6f, 0.2f, 1}, size, at);
    face->SetRaycastTarget(true);
    auto* button = face->gameObject().AddComponent<engine::Button>();
    button->SetTargetGraphic(face);
    // The clear fallback makes a missing icon invisible instead of a coloured block. A 100 x 100
    // button gets a 62 x 62 icon raised by 3, and the icon stays out of the way of taps on the
    // face.
    engine::Image* glyph =
        AddSkinImage(face->gameObject(), "Icon", icon, engine::Color::Clear(), size * 0.62f, {0, size.y * 0.03f});
    glyph->SetPreserveAspect(true);
    return button;
}

// Asks for the language at each call and keeps nothing, so a layout built earlier has to ask again
// after a language change.
bool RightToLeftLanguage() {
    const std::string language = localization::LocalizationController::CurrentLanguage();
    return language == localization::SupportedLanguage::arabic ||
           language == localization::SupportedLanguage::hebrew;
}

void PlayTap() { AudioManager::Instance().PlayButtonTapSfx(); }

}  // namespace qm::story_skin
