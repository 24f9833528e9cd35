/*
 * Registers a scene that waits for analytics and then loads the game for one stage. The stage is
 * looked up at registration, so an unknown one is reported before any scene opens, and its data is
 * copied into the callbacks that run later.
 */
#include "app/StageEntry.h"

#include <fmt/format.h>

#include "analytics/FirebaseManager.h"
#include "app/DevSceneEntry.h"
#include "data/GameDatabase.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "game/GameFindLoad.h"

namespace qm::app {

std::string StageEntry::Register(engine::Engine& engine, int storyId, int orderInStory) {
    auto stage = GameDatabase::Service().GetStageData(storyId, orderInStory);
    if (!stage) return fmt::format("no stage {}_{} in the content database", storyId, orderInStory);
    GameFindSceneData data(*stage);
    engine.scenes().RegisterBuilder(kSceneName, [data](engine::Scene&) {
        auto* entry = engine::GameObject::Create(kSceneName)->AddComponent<DevSceneEntry>();
        engine::Ref<DevSceneEntry> self(entry);
        // The game screen logs its events at once: analytics must be ready first, as after the boot.
        entry->open = [self, data] {
            // The Ref guards against the entry being gone by now. The stage goes in as a parameter
            // because a coroutine keeps its parameters, while a lambda's captures die with the
            // temporary lambda.
            if (auto* e = self.get())
                e->StartTask(
                    [](GameFindSceneData stage) -> engine::Task {
                        co_await engine::WaitUntil{[] { return FirebaseManager::readinessSettled(); }};
                        LoadGame(stage);
                    }(data),
                    "Stage entry");
        };
    });
    return "";
}

}  // namespace qm::app
