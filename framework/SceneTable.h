#pragma once

namespace engine {
class Engine;
}

namespace qm {

// Registers every scene the game can open, by name, and the framework's templates.
void RegisterScenes(engine::Engine& engine);

}  // namespace qm
