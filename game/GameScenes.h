#pragma once

namespace engine {
class Engine;
}

namespace qm {

// Registers the play's developer scene "DStage": stage 1_1 with its wanted strip, to look at
// and to play without the game screen around it.
void RegisterGameScenes(engine::Engine& engine);

}  // namespace qm
