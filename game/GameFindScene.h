#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace qm {

// Builds the scene "GameFind": the stage play view with the game screen's HUD over it.
void BuildGameFindScene(engine::Scene& scene);

}  // namespace qm
