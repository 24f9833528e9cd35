#pragma once
#include <any>
#include <functional>
#include <string>
#include <utility>

namespace engine {
class Engine;
}

namespace qm::app {

// What a developer preview opens over its backdrop: a stacked screen and its data.
struct PreviewScreen {
    std::string scene;
    std::any data;
};

// Registers the developer scene `entryScene`: the theme's splash art as a full screen, and once
// that is shown, the screen `open` names added over it (asked when the texts can be looked up,
// so the data may be read from the content). Looks at a stacked screen without the screens that
// would open it.
void RegisterPreview(engine::Engine& engine, const std::string& entryScene, std::function<PreviewScreen()> open);

}  // namespace qm::app
