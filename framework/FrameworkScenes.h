#pragma once

namespace engine {
class Engine;
}

namespace qm {

// Registers the framework's templates (manager object, loading screen) and its sample screens.
void RegisterFrameworkScenes(engine::Engine& engine);

}  // namespace qm
