#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {
class Button;
class GameObject;
class Image;
struct Sprite;
class Text;
}  // namespace engine

namespace qm::story_skin {

// The look of the story and stage lists: the baked UI skin in the current theme's version,
// laid out for a 1080 x 1920 canvas.
inline constexpr engine::Color kInk{0.29f, 0.18f, 0.10f, 1};
inline constexpr engine::Color kLockedInk{0.42f, 0.40f, 0.40f, 1};
inline constexpr engine::Color kLockedTint{0.45f, 0.45f, 0.48f, 1};
inline constexpr engine::Color kLabelInk{1, 1, 1, 1};
inline constexpr engine::Color kBarShade{0.14f, 0.10f, 0.08f, 0.55f};
// The panel behind a card's window: paper while open, slate while locked.
inline constexpr engine::Color kPaper{0.99f, 0.96f, 0.89f, 1};
inline constexpr engine::Color kLockedBacking{0.36f, 0.35f, 0.38f, 0.94f};

// A child on the UI layer with a rectangle of `size` centred at `at` in its parent.
engine::GameObject* MakeUiObject(engine::GameObject& parent, const std::string& name,
                                 engine::Vec2 size = {}, engine::Vec2 at = {});
// The skin picture in the current theme's version (the theme's atlas, else "UI/Skin"); null
// without a message when neither has it.
std::shared_ptr<const engine::Sprite> SkinSprite(const std::string& name);
// Shows the skin picture on the image; a missing one leaves the image's plain colour.
void SetSkinSprite(engine::Image& image, const std::string& name);
// An image of a skin picture that follows theme changes; `fallback` colours it without one.
engine::Image* AddSkinImage(engine::GameObject& parent, const std::string& name,
                            const std::string& sprite, engine::Color fallback, engine::Vec2 size,
                            engine::Vec2 at = {});
// A centred label that shrinks to fit its box and never catches taps.
engine::Text* AddText(engine::GameObject& parent, const std::string& name, const std::string& text,
                      int fontSize, engine::Color color, engine::Vec2 size, engine::Vec2 at = {});
// A skin button (object `name`) with a bold white label.
engine::Button* AddSkinButton(engine::GameObject& parent, const std::string& name,
                              const std::string& sprite, const std::string& label,
                              engine::Vec2 size, engine::Vec2 at = {});
// A round skin button (object `name`) carrying a skin icon.
engine::Button* AddIconButton(engine::GameObject& parent, const std::string& name,
                              const std::string& icon, engine::Vec2 size, engine::Vec2 at = {});
// Whether the player's language reads right to left (Arabic, Hebrew).
bool RightToLeftLanguage();
// The button tap sound.
void PlayTap();

}  // namespace qm::story_skin
