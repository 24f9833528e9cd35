#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace qm::samples {

// Small builders for the demonstration screens, laid out for a 1080 x 1920 canvas.

// A child "Canvas" that scales with the screen from 1080 x 1920 and renders through a camera.
engine::Canvas* AddScreenCanvas(engine::GameObject& root);
// A coloured rectangle; anchors at the parent's centre unless stretched.
engine::Image* AddPanel(engine::GameObject& parent, const std::string& name, engine::Color color,
                        engine::Vec2 size, engine::Vec2 anchoredPosition = {});
engine::Image* AddStretchedPanel(engine::GameObject& parent, const std::string& name,
                                 engine::Color color);
engine::Text* AddText(engine::GameObject& parent, const std::string& name, const std::string& text,
                      int fontSize, engine::Vec2 size, engine::Vec2 anchoredPosition = {});
// A button named after its label, with a Text child showing the label.
engine::Button* AddButton(engine::GameObject& parent, const std::string& label, engine::Color color,
                          engine::Vec2 anchoredPosition, std::function<void()> onClick);

namespace palette {
inline constexpr engine::Color kTop{0.16f, 0.36f, 0.52f, 1};
inline constexpr engine::Color kSelect{0.30f, 0.22f, 0.45f, 1};
inline constexpr engine::Color kGame{0.18f, 0.42f, 0.30f, 1};
inline constexpr engine::Color kPopup{0.97f, 0.93f, 0.84f, 1};
inline constexpr engine::Color kButton{0.95f, 0.62f, 0.24f, 1};
inline constexpr engine::Color kButtonAlt{0.33f, 0.67f, 0.82f, 1};
inline constexpr engine::Color kInk{0.14f, 0.12f, 0.16f, 1};
}  // namespace palette

}  // namespace qm::samples
