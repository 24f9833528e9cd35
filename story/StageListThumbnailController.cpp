/*
 * Makes a thumbnail entry for each stage in the order the database gives, and does nothing without
 * a group or a makeItem function.
 */
#include "story/StageListThumbnailController.h"

#include "data/DataService.h"
#include "data/GameDatabase.h"
#include "engine/core/GameObject.h"
#include "story/StageThumbnailItem.h"

namespace qm {

void StageListThumbnailController::Start() {
    engine::GameObject* group = thumbnailGroup.get();
    if (!group || !makeItem) return;
    int index = 0;
    for (const StageData& stage : GameDatabase::Service().GetAllStageData()) {
        // The index advances even when no entry is made.
        StageThumbnailItem* item = makeItem(*group, index++);
        if (!item) continue;
        item->Setup(stage);
        items_.emplace_back(item);
    }
}

}  // namespace qm
