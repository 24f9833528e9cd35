/*
 * Works out what follows a won stage by asking for the next order number in its story, then for
 * the next story id, whose save tells whether it is still locked.
 */
#include "game/WinNext.h"

#include "data/DataService.h"
#include "data/User.h"
#include "engine/core/Log.h"

namespace qm {

WinNext WinNext::Decide(DataService& content, const StageData& won) {
    WinNext next;
    auto stage = content.GetStageData(won.story_id, won.order_in_story + 1);
    if (stage) {
        next.kind = Kind::NextStage;
        next.nextStage = *stage;
        return next;
    }
    // An empty answer without failure means the story has no further stage; a failed lookup must
    // not pass for that and leaves the kind Unknown.
    if (!stage.failed()) {
        auto story = content.GetStoryData(won.story_id + 1);
        if (story) {
            next.kind = Kind::NextStory;
            next.nextStory = *story;
            next.unlocksStory = !User::GetStorySave(story->id).isUnlocked;
            return next;
        }
        if (!story.failed()) {
            next.kind = Kind::EndOfContent;
            return next;
        }
    }
    engine::Log::Error("The win screen cannot tell what follows stage {}; it offers the way home",
                       won.GetLogKey());
    return next;
}

}  // namespace qm
