#pragma once

namespace engine {
class Engine;
}

namespace qm::app {

// The scene table: registers every screen the game can open, by name, and the templates the
// subsystems instantiate. It lives with the executable because it names every subsystem.
void RegisterScenes(engine::Engine& engine);

}  // namespace qm::app
