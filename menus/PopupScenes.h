#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace qm {

// The popup scenes, built in code for a 1080 x 1920 canvas.
void BuildPopupScene(engine::Scene& scene);
void BuildLockedStoryPopupScene(engine::Scene& scene);
void BuildReceiveItemPopupScene(engine::Scene& scene);

// Registers "Popup", "LockedStoryPopup" and "ReceiveItemPopup".
void RegisterPopupScenes(engine::Engine& engine);

}  // namespace qm
