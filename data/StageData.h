#pragma once
#include <optional>
#include <string>

namespace qm {

// One row of the content table StageData: a stage, i.e. one picture of a story.
class StageData {
public:
    int id = 0;
    std::string picture_name;
    int story_id = 0;
    int order_in_story = 0;

    // "{story}_{order}", the stage's name in analytics and logs; the first value is kept even
    // if the fields change later.
    const std::string& GetLogKey() const;
    // The localised "Level {0}" filled with the stage order.
    std::string GetStageOrderTitle() const;
    // Whether the win screen offers the rating popup: every third completion (0 included)
    // while the player has not reviewed the game.
    bool IsRateStage() const;

private:
    mutable std::optional<std::string> logKey_;
};

}  // namespace qm
