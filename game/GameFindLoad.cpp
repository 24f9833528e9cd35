/*
 * Opens the game screen for a stage, or logs an error and refuses when the engine has no builder
 * registered for that scene.
 */
#include "game/GameFindLoad.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "framework/LoadingAnywhere.h"
#include "framework/Manager.h"

namespace qm {

namespace {
constexpr const char* kGameFindScene = "GameFind";
}

bool LoadGame(const GameFindSceneData& sceneData) {
    if (!engine::Engine::Current().scenes().HasBuilder(kGameFindScene)) {
        engine::Log::Error("The game screen \"{}\" is not available; stage {} stays closed", kGameFindScene,
                           sceneData.stageData.GetLogKey());
        return false;
    }
    // Must stay below the builder check, since the refusal path does nothing to lower it.
    LoadingAnywhere::Show();
    Manager::Load(kGameFindScene, sceneData);
    return true;
}

}  // namespace qm
