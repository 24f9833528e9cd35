#pragma once
#include "game/GameFindSceneData.h"

namespace qm {

// Covers the screen with the anywhere-loading overlay and loads "GameFind" for the stage. With no
// game screen to load, logs it and returns false without raising the overlay (it would never go).
bool LoadGame(const GameFindSceneData& sceneData);

}  // namespace qm
