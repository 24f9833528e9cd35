#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "services/ThemedImage.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace qm {

// Text in the ink that reads on the current theme's panel: dark ink on the light panels, light
// ink on a dark one.
class ThemedInk : public ThemedItemBase {
public:
    static engine::Color InkFor(const std::string& themeName);
    void OnEnable() override { OnThemeChanged(); }
    void OnThemeChanged() override;
};

// Builders for screens dressed in the baked UI skin. Every picture is the skin's sprite of that
// name, swapped for the current theme's picture of the same name (ThemedImage); without the skin
// the screen still works, drawn in the fallback colour. Pictures are drawn whole (no nine
// slices, whose seams the renderer's pixel snapping can open), so callers keep them near the
// skin's proportions: use SkinHeight for the height that goes with a width.
namespace skin_ui {

// The height that keeps the skin sprite's proportions at `width` (`fallback` without the skin).
float SkinHeight(const std::string& sprite, float width, float fallback);
// A skin picture under parent, centred at `at`.
engine::Image* AddSkinImage(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                            engine::Vec2 size, engine::Vec2 at, engine::Color fallback = engine::Color::White());
// A skin button named `name` with a bold white label child "Text" (empty label: none) and, when
// `icon` is set, an icon on its left (or filling a button without a label).
engine::Button* AddSkinButton(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                              const std::string& label, engine::Vec2 size, engine::Vec2 at,
                              const std::string& icon = "");
// The card of a skin screen: the panel, `width` wide in the skin's proportions, with a ribbon
// carrying the title on its top edge. Returns the panel's image.
engine::Image* AddSkinCard(engine::GameObject& parent, float width, engine::Vec2 at, const std::string& titleText);
// Text in the ink that reads on the theme's panel.
engine::Text* AddInkLabel(engine::GameObject& parent, const std::string& name, const std::string& text,
                          int fontSize, engine::Vec2 size, engine::Vec2 at);

}  // namespace skin_ui

}  // namespace qm
