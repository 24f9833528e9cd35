#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Text;
}  // namespace engine

namespace qm {

class Controller;

// The frame the story and stage lists share: the theme's scenery, a title ribbon between two
// round buttons at the top of the safe area, a scrolling grid of cards, and an endless-mode
// button above the banner's room at the bottom. Right-to-left languages mirror the row order.
struct StoryScreenFrame {
    engine::Canvas* canvas = nullptr;
    engine::Text* title = nullptr;
    engine::Button* leftButton = nullptr;
    engine::Button* rightButton = nullptr;
    engine::Button* modeSelect = nullptr;
    // The strip at the bottom that holds the endless-mode button.
    engine::GameObject* bottomBar = nullptr;
    // Where the cards go: a grid of `cell` sized cells in `columns` columns.
    engine::GameObject* grid = nullptr;

    struct Layout {
        engine::Vec2 cell;
        int columns = 2;
        engine::Vec2 spacing{26, 30};
        // Object names and skin icons of the buttons at the title's sides.
        std::string leftName, leftIcon, rightName, rightIcon;
        bool mirrorLeftIcon = false;  // an arrow that points the way back
    };
    static StoryScreenFrame Build(Controller& controller, engine::GameObject& root, const Layout& layout);
};

}  // namespace qm
