/*
 * Works out places by counting the entries that stand ahead of one, without sorting the data.
 * PlayerRank counts bots against the player, RankOf does it for a bot against the other bots and
 * the player, and ByRank uses both to build the table. Their treatment of ties must agree, or two
 * entries would claim one place.
 */
#include "endless/EndlessLeaderBoardRanking.h"

#include <algorithm>

namespace qm {

namespace {

// Bytes as unsigned, so that letters beyond ASCII sort after it, by code point.
unsigned char Fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// -1, 0 or 1 as a sorts before, with or after b; fold chooses whether case counts.
int Compare(const std::string& a, const std::string& b, bool fold) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = fold ? Fold(a[i]) : static_cast<unsigned char>(a[i]);
        const unsigned char y = fold ? Fold(b[i]) : static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

int EndlessLeaderBoardRanking::PlayerRank(const EndlessLeaderBoardData& data) {
    const int best = data.player.score;
    // A level bot counts as ahead: a player with 50 against bots with 70, 50 and 30 is third.
    return 1 + static_cast<int>(std::count_if(data.allBots.begin(), data.allBots.end(),
                                              [best](const Bot& b) { return b.score >= best; }));
}

int EndlessLeaderBoardRanking::RankOf(const EndlessLeaderBoardData& data, const IPlayer& entry) {
    if (dynamic_cast<const Player*>(&entry)) return PlayerRank(data);
    int rank = 1;
    for (const Bot& b : data.allBots) {
        // Bots are told apart by name, so this skips the entry itself and any namesake.
        if (b.name == entry.Name()) continue;
        if (b.score > entry.Score() || (b.score == entry.Score() && NameSortsAfter(b.name, entry.Name()))) ++rank;
    }
    // Strictly greater, to match the >= in PlayerRank. If both counted a tie, a lone bot level
    // with the player would share rank 2 with them and rank 1 would stay empty.
    if (data.player.score > entry.Score()) ++rank;
    return rank;
}

std::map<int, const IPlayer*> EndlessLeaderBoardRanking::ByRank(const EndlessLeaderBoardData& data) {
    std::map<int, const IPlayer*> ranks;
    ranks[PlayerRank(data)] = &data.player;
    // emplace keeps what is already there: the player is never displaced, and of two bots with one
    // rank the earlier stays. The pointers lead into data, so the map must not outlive it or a
    // change to allBots.
    for (const Bot& b : data.allBots) ranks.emplace(RankOf(data, b), &b);
    return ranks;
}

bool EndlessLeaderBoardRanking::NameSortsAfter(const std::string& a, const std::string& b) {
    const int folded = Compare(a, b, true);
    // "anna" and "Anna" are equal when folded; the bytes then decide, and "anna" sorts after
    // because 'a' is 97 and 'A' is 65.
    return folded != 0 ? folded > 0 : Compare(a, b, false) > 0;
}

}  // namespace qm
