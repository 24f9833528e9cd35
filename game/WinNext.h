#pragma once
#include <optional>

#include "data/StageData.h"
#include "data/StoryData.h"

namespace qm {

class DataService;

// What the win screen offers after a stage, decided before the win is recorded.
struct WinNext {
    enum class Kind {
        NextStage,     // the story goes on
        NextStory,     // the story is done; the next one opens on its stage list
        EndOfContent,  // the last story is done
        Unknown,       // the content database could not say; the way home is offered
    };
    Kind kind = Kind::Unknown;
    std::optional<StageData> nextStage;
    std::optional<StoryData> nextStory;
    // This win opens the next story: it was locked until now.
    bool unlocksStory = false;

    static WinNext Decide(DataService& content, const StageData& won);
};

}  // namespace qm
