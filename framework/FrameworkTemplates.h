#pragma once

namespace engine {
class Engine;
}

namespace qm {

// Registers the framework's scene-object templates ("ManagerObject") with the engine.
void RegisterFrameworkTemplates(engine::Engine& engine);

}  // namespace qm
