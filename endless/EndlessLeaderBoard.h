#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/LocalDateTime.h"
#include "endless/EndlessLeaderBoardData.h"

namespace engine {
class SpriteAtlas;
struct Sprite;
}  // namespace engine

namespace qm {

// The endless mode's local leaderboard: the player's best score and ten bots, one JSON record
// in the preference store under "ZezeVuriRor" (an older save under "EndlessData" is read when
// that is empty, and never removed). Loaded on first use; every change that matters is saved
// at once. The state lives in the current engine's context; ResetForTests() throws it away.
class EndlessLeaderBoard {
public:
    using IPlayer = qm::IPlayer;

    static constexpr const char* DOD = "ZezeVuriRor";
    static constexpr const char* ENDLESS = "EndlessData";
    static constexpr const char* PATH_BOT_NAME = "MiniGame/Endless/BotName";
    static constexpr const char* ATLAS_PATH = "MiniGame/Endless/Asset";
    // Prefix of the key under which an unreadable record is kept, followed by the date.
    static constexpr const char* PREF_DAMAGED_PREFIX = "ZezeVuriRor_DAMAGED_";

    // Reads the stored record, or makes a new one with fresh bots and saves it. An unreadable
    // record is kept aside under "ZezeVuriRor_DAMAGED_{yyyyMMdd-HHmmss}", logged, and a new one
    // starts with the best score recovered from it where it can be read.
    static void Load();
    // Writes the record under "ZezeVuriRor" and flushes the preference store.
    static bool Save();

    static int NumberPlay();
    static void SetNumberPlay(int value);  // saves
    static int HightScore();
    static void SetHightScore(int value);  // saves
    static int NearestRank();
    static void SetNearestRank(int value);  // saves
    static int NumberRefreshBot();
    static void SetNumberRefreshBot(int value);
    static LocalDateTime::TimePoint LastTimeOpenLeaderBoard();
    static void SetLastTimeOpenLeaderBoard(LocalDateTime::TimePoint value);
    static LocalDateTime::TimePoint FirstTimePlay();
    static void SetFirstTimePlay(LocalDateTime::TimePoint value);  // saves

    static const std::vector<Bot>& AllBots();
    static const std::vector<int>& ClaimedReward();
    static Player& PlayerInstance();
    static const EndlessLeaderBoardData& Data();
    static void AddClaimedReward(int rank);  // saves

    static int GetRanking();
    static int GetRanking(const IPlayer& entry);

    // The daily bot refresh, when the local calendar day is later than the last opening: the
    // first three such days raise the leaders, the first five renew the lower bots. A clock
    // set back refreshes nothing and never moves the last opening back. Returns whether the
    // bots changed.
    static bool RefreshBot();

    // The gift for reaching a rank, (4 - rank) x 5 hints for ranks 1..3, 0 when it has been
    // claimed or the rank pays none.
    static int RankGift(int rank);
    // Pays the rank's gift once: records the claim and adds the hints to the player's items in
    // the same write of the preference store. Returns the hints paid (0 when nothing was due).
    static int ClaimRankGift(int rank);

    // Name and avatar; a name that is empty, blank or longer than 15 characters is refused
    // (false) and nothing changes.
    static bool IsAcceptableName(const std::string& name);
    static bool ChangeProfile(const std::string& name, int avatarId);

    static std::shared_ptr<engine::SpriteAtlas> LoadAtlas();
    // "Medal_unrank" above rank 3, else "Medal_{rank}".
    static std::string MedalName(int ranking);
    // "Reward_unrank_profile" above rank 3 on the profile, nothing on a list row; else
    // "Reward_{rank}_Opened" or "Reward_{rank}_UnOpened".
    static std::optional<std::string> SpriteRewardName(int ranking, bool isOpened, bool isForProfile);
    static std::shared_ptr<const engine::Sprite> GetMedal(int ranking);
    // "avatar_{ava}", or "avatar_0" (logged) when the atlas lacks it.
    static std::shared_ptr<const engine::Sprite> GetAvatar(int ava);
    static std::shared_ptr<const engine::Sprite> GetSpriteReward(int ranking, bool isOpened, bool isForProfile);

    // The local clock the refresh reads (tests set one).
    static void SetClock(std::function<LocalDateTime::TimePoint()> clock);
    static void ResetForTests();
};

}  // namespace qm
