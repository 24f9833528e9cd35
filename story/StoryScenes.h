#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace qm {

// The story list, the stage list and the content-check list, built in code.
void BuildStorySelectScene(engine::Scene& scene);
void BuildStageSelectScene(engine::Scene& scene);
void BuildStageListThumbnailScene(engine::Scene& scene);

// Registers "StorySelect", "StageSelect" and "StageListThumbnail".
void RegisterStoryScenes(engine::Engine& engine);

}  // namespace qm
