#include "app/StoryHome.h"

#include "app/DevSceneEntry.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/Manager.h"
#include "story/StorySelectController.h"

namespace qm::app {

void RegisterStoryHome(engine::Engine& engine) {
    engine.scenes().RegisterBuilder("DStories", [](engine::Scene&) {
        engine::GameObject::Create("DStories")->AddComponent<DevSceneEntry>()->open = [] {
            Manager::Load(StorySelectController::STORYSELECT_SCENE_NAME);
        };
    });
}

}  // namespace qm::app
