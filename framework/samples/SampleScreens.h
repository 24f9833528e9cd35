#pragma once

namespace engine {
class Scene;
}

namespace qm::samples {

// Builders of the demonstration scenes, registered by name in the scene table.
void BuildDMainScene(engine::Scene& scene);
void BuildDTopScene(engine::Scene& scene);
void BuildDSelectScene(engine::Scene& scene);
void BuildDGameScene(engine::Scene& scene);
void BuildDPopupScene(engine::Scene& scene);
void BuildDLoadingScene(engine::Scene& scene);
void BuildTemplateScene(engine::Scene& scene);

}  // namespace qm::samples
