#pragma once
#include <map>
#include <string>

#include "endless/EndlessLeaderBoardData.h"

namespace qm {

// Ranks on the leaderboard, 1 the best. A bot level with the player ranks ahead of the
// player; bots level with each other are ordered by name, the name that sorts later first.
class EndlessLeaderBoardRanking {
public:
    static int PlayerRank(const EndlessLeaderBoardData& data);
    // The player's rank for the player, else the bot's.
    static int RankOf(const EndlessLeaderBoardData& data, const IPlayer& entry);
    // Every entry under its rank (one entry per rank for distinct bot names).
    static std::map<int, const IPlayer*> ByRank(const EndlessLeaderBoardData& data);
    // Whether a sorts after b: letters compared without case first, then as they stand.
    static bool NameSortsAfter(const std::string& a, const std::string& b);
};

}  // namespace qm
