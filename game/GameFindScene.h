#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace qm {

class GameFindController;

// Builds the scene "GameFind": the stage play view with the game screen's HUD over it.
void BuildGameFindScene(engine::Scene& scene);
// The same screen in the active scene; its controller.
GameFindController* BuildGameFindScreen();

}  // namespace qm
