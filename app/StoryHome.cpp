/*
 * Registers a scene whose entry component, once it calls open, unlocks a fixed story, saves the
 * progress and moves on to the story list.
 */
#include "app/StoryHome.h"

#include "app/DevSceneEntry.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/Manager.h"
#include "story/StorySelectController.h"

namespace qm::app {

namespace {
// The story every start opens, as the boot screen does.
constexpr int kStoryOpenAtStart = 7;
}  // namespace

void RegisterStoryHome(engine::Engine& engine) {
    engine.scenes().RegisterBuilder("DStories", [](engine::Scene&) {
        engine::GameObject::Create("DStories")->AddComponent<DevSceneEntry>()->open = [] {
            User::UnlockStory(kStoryOpenAtStart);
            // A failed save is only logged: the story list still opens, with the unlock made
            // before it.
            if (!User::Save()) engine::Log::Error("DStories: the progress could not be saved");
            Manager::Load(StorySelectController::STORYSELECT_SCENE_NAME);
        };
    });
}

}  // namespace qm::app
