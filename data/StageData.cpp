/*
 * Builds a stage's log key and level title, and decides on the rating popup from the player's
 * completion count and a stored preference.
 */
#include "data/StageData.h"

#include <fmt/format.h>

#include "data/DataText.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/storage/Prefs.h"

namespace qm {

namespace {
constexpr const char* kLevelTitleKey = "Level {0}";
constexpr const char* kHasReviewedPref = "HasReviewed";
}  // namespace

const std::string& StageData::GetLogKey() const {
    // Story 2, order 5 gives "2_5"; both fields must be filled before the first call.
    if (!logKey_) logKey_ = fmt::format("{0}_{1}", story_id, order_in_story);
    return *logKey_;
}

std::string StageData::GetStageOrderTitle() const {
    return DataText::FillFirstArgument(DataText::Localize(kLevelTitleKey), std::to_string(order_in_story));
}

bool StageData::IsRateStage() const {
    return User::data().stagesPlayed % 3 == 0 &&
           engine::Engine::Current().prefs().GetInt(kHasReviewedPref, 0) == 0;
}

}  // namespace qm
