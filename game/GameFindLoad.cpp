#include "game/GameFindLoad.h"

#include "framework/LoadingAnywhere.h"
#include "framework/Manager.h"

namespace qm {

void LoadGame(const GameFindSceneData& sceneData) {
    LoadingAnywhere::Show();
    Manager::Load("GameFind", sceneData);
}

}  // namespace qm
