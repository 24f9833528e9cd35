#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace qm {

// The shop ("Shop") and the win screen ("Win"), built in code for a 1080 x 1920 canvas in the
// baked UI skin and the current theme's pictures.
void BuildShopScene(engine::Scene& scene);
void BuildWinScene(engine::Scene& scene);

// Registers "Shop" and "Win".
void RegisterShopWinScenes(engine::Engine& engine);

}  // namespace qm
