#pragma once
#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace qm {

// "MiniGame" (one endless run over the whole safe area) and "ModeSelect" (the mode carousel).
// Loaded before the screen manager has started (named on the command line), a screen calls
// openDirect with its name instead of building itself, so that it can be loaded as a screen.
using OpenScreenDirectly = std::function<void(const std::string& sceneName)>;
void RegisterEndlessScenes(engine::Engine& engine, OpenScreenDirectly openDirect = {});

}  // namespace qm
