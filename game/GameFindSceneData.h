#pragma once
#include "data/StageData.h"

namespace qm {

// What a screen hands to "GameFind" (as its scene data) to play one stage.
struct GameFindSceneData {
    StageData stageData;
    int storyID = 0;
    int orderInStory = 0;
    int stageID = 0;

    explicit GameFindSceneData(const StageData& stage)
        : stageData(stage), storyID(stage.story_id), orderInStory(stage.order_in_story), stageID(stage.id) {}
};

}  // namespace qm
