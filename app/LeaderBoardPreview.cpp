/*
 * Registers the leaderboard preview with empty screen data, so the leaderboard scene is opened
 * without any input.
 */
#include "app/LeaderBoardPreview.h"

#include "app/PreviewBackdrop.h"
#include "endless/EndlessLeaderBoardControl.h"

namespace qm::app {

void RegisterLeaderBoardPreview(engine::Engine& engine) {
    RegisterPreview(engine, "DLeaderboard",
                    [] { return PreviewScreen{EndlessLeaderBoardControl::LEADERBOARD_SCENE_NAME, {}}; });
}

}  // namespace qm::app
