#include "app/StageEntry.h"

#include <fmt/format.h>

#include "app/DevSceneEntry.h"
#include "data/GameDatabase.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "game/GameFindLoad.h"

namespace qm::app {

std::string StageEntry::Register(engine::Engine& engine, int storyId, int orderInStory) {
    auto stage = GameDatabase::Service().GetStageData(storyId, orderInStory);
    if (!stage) return fmt::format("no stage {}_{} in the content database", storyId, orderInStory);
    GameFindSceneData data(*stage);
    engine.scenes().RegisterBuilder(kSceneName, [data](engine::Scene&) {
        engine::GameObject::Create(kSceneName)->AddComponent<DevSceneEntry>()->open = [data] { LoadGame(data); };
    });
    return "";
}

}  // namespace qm::app
