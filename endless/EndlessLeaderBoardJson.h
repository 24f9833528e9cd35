#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/BoundedJson.h"
#include "endless/EndlessLeaderBoardData.h"

namespace qm {

// The stored form of the leaderboard: {"player": {"Score", "Name", "AvatarID", "numberPlay",
// "nearestRank", "lastTimeOpenLeaderBoard", "firstTimePlay", "claimedReward"}, "allBots":
// [{"Name", "Score", "AvatarID"}...], "numberRefreshBot"}, date-times as "MM/dd/yyyy HH:mm:ss".
// Unknown keys are ignored; a known key of the wrong type makes the record unreadable, so that
// a damaged record is kept aside rather than half-read and written back.
class EndlessLeaderBoardJson {
public:
    // A real record is under a kilobyte.
    static constexpr engine::BoundedJson::Limits kLimits{64 << 10, 8};
    // More entries than any leaderboard makes.
    static constexpr size_t kMaxBots = 64;
    static constexpr size_t kMaxClaimed = 64;

    static std::string ToJson(const EndlessLeaderBoardData& data);
    // Nothing, with the reason in error, for text that is not a leaderboard record. A
    // date-time that is not a date reads as 01/01/0001 00:00:00 and is reported in warning.
    static std::optional<EndlessLeaderBoardData> Parse(std::string_view text, std::string& error,
                                                       std::string* warning = nullptr);
    // The player's best score from a record that cannot be read whole (wrong types elsewhere,
    // or a text cut short), when its "player" object still shows a whole "Score".
    static std::optional<int> RecoverBestScore(std::string_view text);
};

}  // namespace qm
