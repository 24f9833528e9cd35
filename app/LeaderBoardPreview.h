#pragma once

namespace engine {
class Engine;
}

namespace qm::app {

// "DLeaderboard": the endless leaderboard opened over a backdrop of the theme's art, for
// looking at the screen without playing a run.
void RegisterLeaderBoardPreview(engine::Engine& engine);

}  // namespace qm::app
