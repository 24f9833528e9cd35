#pragma once
#include <string>
#include <vector>

#include "data/LocalDateTime.h"

namespace qm {

// An entry of the endless leaderboard: the player or a bot.
class IPlayer {
public:
    virtual ~IPlayer() = default;
    virtual const std::string& Name() const = 0;
    virtual void SetName(std::string name) = 0;
    virtual int Score() const = 0;
    virtual void SetScore(int score) = 0;
    virtual int AvatarID() const = 0;
    virtual void SetAvatarID(int id) = 0;
};

// The human player's entry.
struct Player : IPlayer {
    // Result screens shown (a revived run counts each of its time-outs).
    int numberPlay = 0;
    int avatarID = 0;
    // Best endless score ever.
    int score = 0;
    std::string name = "You";
    // The rank last seen at a result screen.
    int nearestRank = 0;
    LocalDateTime::TimePoint lastTimeOpenLeaderBoard{};
    // Kept for the stored form; nothing sets it.
    LocalDateTime::TimePoint firstTimePlay = MinimumDateTime();
    // Ranks (1..3) whose gift has been paid.
    std::vector<int> claimedReward;

    const std::string& Name() const override { return name; }
    void SetName(std::string n) override { name = std::move(n); }
    int Score() const override { return score; }
    void SetScore(int s) override { score = s; }
    int AvatarID() const override { return avatarID; }
    void SetAvatarID(int id) override { avatarID = id; }

    // 01/01/0001 00:00:00, the stored form's "never".
    static LocalDateTime::TimePoint MinimumDateTime() { return *LocalDateTime::From(1, 1, 1); }
};

struct Bot : IPlayer {
    Bot() = default;
    Bot(std::string n, int s, int ava) : name(std::move(n)), score(s), avatar(ava) {}

    std::string name;
    int score = 0;
    // 0..6
    int avatar = 0;

    const std::string& Name() const override { return name; }
    void SetName(std::string n) override { name = std::move(n); }
    int Score() const override { return score; }
    void SetScore(int s) override { score = s; }
    int AvatarID() const override { return avatar; }
    void SetAvatarID(int id) override { avatar = id; }
};

// The stored leaderboard record.
struct EndlessLeaderBoardData {
    Player player;
    // Kept sorted by score, highest first.
    std::vector<Bot> allBots;
    // Daily refreshes done so far.
    int numberRefreshBot = 0;
};

}  // namespace qm
