#pragma once
#include "game/GameFindSceneData.h"

namespace qm {

// Covers the screen with the anywhere-loading overlay and loads "GameFind" for the stage.
void LoadGame(const GameFindSceneData& sceneData);

}  // namespace qm
