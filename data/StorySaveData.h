#pragma once
#include <map>
#include <string>

#include "data/NumericKeyLess.h"
#include "data/StageSaveData.h"

namespace qm {

// The player's save of one story; stage saves are keyed by their order in the story.
struct StorySaveData {
    int storyID = 0;
    std::map<std::string, StageSaveData, NumericKeyLess> stageSaves;
    bool isUnlocked = false;
};

}  // namespace qm
