#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "endless/EndlessLeaderBoardData.h"

namespace engine {
class Random;
}

namespace qm {

// Makes and refreshes the leaderboard's ten bots from the shipped names: three leaders and
// seven lower bots with names of their own. Scores only ever rise, and saturate.
class EndlessLeaderBoardBots {
public:
    static constexpr int kAvatarCount = 7;

    // The names as they stand in the text, split at every comma; none for an empty text.
    static std::vector<std::string> SplitNames(std::string_view text);

    // Appends the leaders (3500, 2500, 1500) to a list of fewer than ten bots; otherwise
    // raises the first two by a tenth and the third by a fifth. Sorts the list.
    static void CreateOrRefreshTop123(std::vector<Bot>& bots, const std::vector<std::string>& names,
                                      engine::Random& random);
    // Fills positions 4 to 10 with bots of names drawn from the fourth name on, each scoring
    // 400..999, or 5% above the bot it replaces. Sorts the list.
    static void CreateOrRefreshTop4To10(std::vector<Bot>& bots, const std::vector<std::string>& names,
                                        engine::Random& random);

    // trunc(score * factor), never below the score and never past the int range.
    static int Raise(int score, double factor);
};

}  // namespace qm
