#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace qm {

// The look shared by the popups: a framed card with a coloured header band, a drop shadow
// and chunky buttons.
struct PopupStyle {
    engine::Color header;
    engine::Color body;
    engine::Color frame;
    engine::Color titleInk;
    engine::Color bodyInk;
};

namespace popup_skin {

inline constexpr PopupStyle kMessage{{0.20f, 0.42f, 0.55f, 1},
                                     {0.98f, 0.95f, 0.88f, 1},
                                     {0.23f, 0.17f, 0.13f, 1},
                                     {1, 1, 1, 1},
                                     {0.20f, 0.16f, 0.14f, 1}};
inline constexpr PopupStyle kLockedStory{{0.30f, 0.25f, 0.45f, 1},
                                         {0.93f, 0.91f, 0.97f, 1},
                                         {0.16f, 0.13f, 0.24f, 1},
                                         {1, 1, 1, 1},
                                         {0.18f, 0.15f, 0.26f, 1}};
inline constexpr PopupStyle kReward{{0.86f, 0.55f, 0.12f, 1},
                                    {1.0f, 0.97f, 0.86f, 1},
                                    {0.42f, 0.24f, 0.06f, 1},
                                    {1, 1, 1, 1},
                                    {0.36f, 0.22f, 0.08f, 1}};

inline constexpr engine::Color kOk{0.95f, 0.60f, 0.20f, 1};
inline constexpr engine::Color kYes{0.33f, 0.66f, 0.36f, 1};
inline constexpr engine::Color kNo{0.80f, 0.33f, 0.30f, 1};
inline constexpr engine::Color kClose{0.76f, 0.30f, 0.28f, 1};

// A rectangle of colour under parent, centred at anchoredPosition.
engine::Image* AddBlock(engine::GameObject& parent, const std::string& name, engine::Color color,
                        engine::Vec2 size, engine::Vec2 anchoredPosition = {});
// A centred, wrapped label.
engine::Text* AddLabel(engine::GameObject& parent, const std::string& name, const std::string& text,
                       int fontSize, engine::Color color, engine::Vec2 size,
                       engine::Vec2 anchoredPosition = {});
// A button with a darker lip below it and a label child named "Text".
engine::Button* AddButton(engine::GameObject& parent, const std::string& name,
                          const std::string& label, engine::Color color, engine::Vec2 size,
                          engine::Vec2 anchoredPosition);

struct Card {
    engine::GameObject* panel;  // carries the show/hide animation; scaled as a whole
    engine::GameObject* body;   // where the content goes
    engine::Text* title;
};
// Shadow, frame, body and header band with the title; size is the card's outer size.
Card AddCard(engine::GameObject& parent, const PopupStyle& style, engine::Vec2 size,
             const std::string& title);

}  // namespace popup_skin

}  // namespace qm
