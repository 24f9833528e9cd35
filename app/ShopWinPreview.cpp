/*
 * Registers four preview scenes, each a callback that names the scene to open and the data to hand
 * it. The three win previews differ only in how they pick a stage from the content database, and
 * all pass through Win, which copes with there being none.
 */
#include "app/ShopWinPreview.h"

#include "app/PreviewBackdrop.h"
#include "data/DataService.h"
#include "data/GameDatabase.h"
#include "engine/core/Log.h"
#include "game/ShopController.h"
#include "game/WinController.h"

namespace qm::app {

namespace {

// The last stage of the story, if the story has any.
std::optional<StageData> LastStage(int storyId) {
    auto stages = GameDatabase::Service().GetStoryStagesInOrder(storyId);
    if (stages.empty()) return std::nullopt;
    return stages.rows().back();
}

// The last stage of the last story that has stages.
std::optional<StageData> LastStageOfAll() {
    std::optional<StageData> last;
    // Story ids are taken to run from 1 without gaps: the first unknown id ends the search. A
    // story without stages leaves the previous find in place.
    for (int id = 1; GameDatabase::Service().GetStoryData(id); ++id)
        if (auto stage = LastStage(id)) last = stage;
    return last;
}

PreviewScreen Win(std::optional<StageData> stage) {
    if (!stage) {
        engine::Log::Error("The content database has no stage to preview the win screen with");
        // The win scene is still named, but with empty data.
        return {WinController::WIN_SCENE_NAME, {}};
    }
    return {WinController::WIN_SCENE_NAME, *stage};
}

}  // namespace

void RegisterShopWinPreviews(engine::Engine& engine) {
    RegisterPreview(engine, "DShop", [] { return PreviewScreen{ShopController::SHOP_SCENE_NAME, {}}; });
    RegisterPreview(engine, "DWin", [] {
        auto stage = GameDatabase::Service().GetStageData(1, 1);
        return Win(stage ? std::optional<StageData>(*stage) : std::nullopt);
    });
    RegisterPreview(engine, "DWinStory", [] { return Win(LastStage(1)); });
    RegisterPreview(engine, "DWinEnd", [] { return Win(LastStageOfAll()); });
}

}  // namespace qm::app
