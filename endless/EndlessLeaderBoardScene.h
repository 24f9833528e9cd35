#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace qm {

// The leaderboard screen, built in code for a 1080 x 1920 canvas: a card with the top ten,
// the player's profile under it and the profile editor over it.
void BuildEndlessLeaderBoardScene(engine::Scene& scene);

// Registers "EndlessLeaderBoard".
void RegisterEndlessLeaderBoardScene(engine::Engine& engine);

}  // namespace qm
