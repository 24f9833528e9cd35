/*
 * Keeps one leaderboard record per engine context, reads it from the preference store on first
 * access and writes it back whole. The record's accessors go through D(), which loads it when
 * needed, so callers need not call Load first. Load tries the current key, then the older one, and
 * starts a fresh record when both are empty or the chosen text cannot be parsed. RefreshBot
 * compares calendar days and moves the last opening forward, so a second call that day does
 * nothing. ClaimRankGift relies on RankGift and the list of claimed ranks to pay once. The sprite
 * lookups stand apart from the record and turn ranks and avatar numbers into atlas names.
 */
#include "endless/EndlessLeaderBoard.h"

#include <algorithm>
#include <limits>

#include "data/DamagedRecord.h"
#include "data/User.h"
#include "endless/EndlessLeaderBoardBots.h"
#include "endless/EndlessLeaderBoardJson.h"
#include "endless/EndlessLeaderBoardRanking.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"

namespace qm {

namespace {

constexpr size_t kMaxNameLength = 15;

// One per engine context. An empty clock means the real local time, and loaded turns true when
// Load starts, not when it ends.
struct LeaderBoardState {
    bool loaded = false;
    EndlessLeaderBoardData data;
    std::function<LocalDateTime::TimePoint()> clock;
};

// Gives the state without loading the record, so that Load itself can use it and SetClock can run
// before the first load.
LeaderBoardState& EngineState() { return engine::Engine::Current().context<LeaderBoardState>(); }

LeaderBoardState& LoadedState() {
    LeaderBoardState& state = EngineState();
    if (!state.loaded) EndlessLeaderBoard::Load();
    return state;
}

EndlessLeaderBoardData& D() { return LoadedState().data; }

LocalDateTime::TimePoint Now() {
    LeaderBoardState& state = EngineState();
    return state.clock ? state.clock() : LocalDateTime::Now();
}

// A missing name file gives an empty list, which both bot makers log and answer by leaving the
// bots as they are.
std::vector<std::string> BotNames() {
    engine::Resources& resources = engine::Engine::Current().resources();
    if (!resources.Exists(EndlessLeaderBoard::PATH_BOT_NAME)) return {};
    return EndlessLeaderBoardBots::SplitNames(resources.LoadText(EndlessLeaderBoard::PATH_BOT_NAME));
}

// The leaders must come first: the second call works from index 3 on and replaces or appends
// according to the length it finds.
void MakeBots(EndlessLeaderBoardData& data) {
    const std::vector<std::string> names = BotNames();
    engine::Random& random = engine::Engine::Current().random();
    EndlessLeaderBoardBots::CreateOrRefreshTop123(data.allBots, names, random);
    EndlessLeaderBoardBots::CreateOrRefreshTop4To10(data.allBots, names, random);
}

// Stamps the last opening with the present, so RefreshBot leaves the fresh bots alone until a
// later day.
EndlessLeaderBoardData NewRecord() {
    EndlessLeaderBoardData data;
    data.player.lastTimeOpenLeaderBoard = Now();
    MakeBots(data);
    data.numberRefreshBot = 0;
    return data;
}

// Counts the UTF-8 bytes that start a character by skipping continuation bytes, whose top bits are
// 10. An "é" stored as C3 A9 counts once: C3 masks to C0 and is counted, A9 masks to 80 and is
// not.
size_t CodePoints(const std::string& text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::shared_ptr<const engine::Sprite> FromAtlas(const std::string& name) {
    auto atlas = EndlessLeaderBoard::LoadAtlas();
    return atlas ? atlas->GetSprite(name) : nullptr;
}

}  // namespace

void EndlessLeaderBoard::Load() {
    LeaderBoardState& state = EngineState();
    // Set before anything else, because Save below goes through LoadedState, which would call Load
    // again without end if this were still false.
    state.loaded = true;
    engine::Prefs& prefs = engine::Engine::Current().prefs();
    const std::string older = prefs.GetString(ENDLESS, "");
    const std::string current = prefs.GetString(DOD, "");
    if (current.empty() && older.empty()) {
        state.data = NewRecord();
        Save();
        return;
    }
    // The older key counts only while the current one is empty. Saves go to the current key, so
    // after the first one the older text is no longer read.
    const bool fromOlder = current.empty();
    const std::string& text = fromOlder ? older : current;
    std::string error;
    std::string warning;
    auto parsed = EndlessLeaderBoardJson::Parse(text, error, &warning);
    if (!parsed) {
        // The text stays in the store for repair, and the best score carries over.
        const std::string aside = DamagedRecord::KeepAside(prefs, PREF_DAMAGED_PREFIX, text, Now());
        engine::Log::Error("The stored leaderboard (\"{}\") cannot be read ({}); kept under \"{}\", starting a new one",
                           fromOlder ? ENDLESS : DOD, error, aside);
        state.data = NewRecord();
        // Set before Save, so the first write of the new record already holds the score. The play
        // count, claimed gifts and profile start afresh.
        if (auto best = EndlessLeaderBoardJson::RecoverBestScore(text)) {
            state.data.player.score = *best;
            engine::Log::Info("Best endless score {} recovered from the unreadable leaderboard", *best);
        }
        Save();
        return;
    }
    if (!warning.empty()) engine::Log::Warning(warning);
    state.data = std::move(*parsed);
    // Can happen when the names could not be loaded as the record was made. Each load tries again,
    // and the player's part stays as it was read.
    if (state.data.allBots.empty()) {
        engine::Log::Warning("The stored leaderboard has no bots; making new ones");
        MakeBots(state.data);
        Save();
    }
}

// Goes through LoadedState, so a save before first use reads the stored record first instead of
// replacing it with default values.
bool EndlessLeaderBoard::Save() {
    LeaderBoardState& state = LoadedState();
    engine::Prefs& prefs = engine::Engine::Current().prefs();
    prefs.SetString(DOD, EndlessLeaderBoardJson::ToJson(state.data));
    return prefs.Save();
}

int EndlessLeaderBoard::NumberPlay() { return D().player.numberPlay; }
void EndlessLeaderBoard::SetNumberPlay(int value) {
    D().player.numberPlay = value;
    Save();
}
int EndlessLeaderBoard::HightScore() { return D().player.score; }
void EndlessLeaderBoard::SetHightScore(int value) {
    D().player.score = value;
    Save();
}
int EndlessLeaderBoard::NearestRank() { return D().player.nearestRank; }
void EndlessLeaderBoard::SetNearestRank(int value) {
    D().player.nearestRank = value;
    Save();
}
int EndlessLeaderBoard::NumberRefreshBot() { return D().numberRefreshBot; }
// Changes the record in memory only; it is written when something else calls Save.
void EndlessLeaderBoard::SetNumberRefreshBot(int value) { D().numberRefreshBot = value; }
LocalDateTime::TimePoint EndlessLeaderBoard::LastTimeOpenLeaderBoard() { return D().player.lastTimeOpenLeaderBoard; }
void EndlessLeaderBoard::SetLastTimeOpenLeaderBoard(LocalDateTime::TimePoint value) {
    D().player.lastTimeOpenLeaderBoard = value;
}
LocalDateTime::TimePoint EndlessLeaderBoard::FirstTimePlay() { return D().player.firstTimePlay; }
void EndlessLeaderBoard::SetFirstTimePlay(LocalDateTime::TimePoint value) {
    D().player.firstTimePlay = value;
    Save();
}

const std::vector<Bot>& EndlessLeaderBoard::AllBots() { return D().allBots; }
const std::vector<int>& EndlessLeaderBoard::ClaimedReward() { return D().player.claimedReward; }
Player& EndlessLeaderBoard::PlayerInstance() { return D().player; }
const EndlessLeaderBoardData& EndlessLeaderBoard::Data() { return D(); }

void EndlessLeaderBoard::AddClaimedReward(int rank) {
    D().player.claimedReward.push_back(rank);
    Save();
}

int EndlessLeaderBoard::GetRanking() { return EndlessLeaderBoardRanking::PlayerRank(D()); }
int EndlessLeaderBoard::GetRanking(const IPlayer& entry) { return EndlessLeaderBoardRanking::RankOf(D(), entry); }

// The counter picks what is raised: at 0, 1 and 2 both groups, at 3 and 4 the lower bots alone,
// from 5 on nothing. It grows only when bots changed, so it comes to rest at 5.
bool EndlessLeaderBoard::RefreshBot() {
    EndlessLeaderBoardData& data = D();
    const LocalDateTime::TimePoint now = Now();
    // Whole calendar days are compared, not elapsed hours: an opening at 23:50 and another at
    // 00:10 count as two days.
    const auto today = std::chrono::floor<std::chrono::days>(now);
    const auto lastDay = std::chrono::floor<std::chrono::days>(data.player.lastTimeOpenLeaderBoard);
    if (today == lastDay) return false;
    // The last opening stays put, so turning the clock back and forward again earns no extra
    // refresh.
    if (today < lastDay) {
        engine::Log::Info("The clock reads {}, before the leaderboard's last opening {}: no bot refresh",
                          LocalDateTime::Format(now), LocalDateTime::Format(data.player.lastTimeOpenLeaderBoard));
        return false;
    }
    bool refreshed = false;
    const std::vector<std::string> names = BotNames();
    engine::Random& random = engine::Engine::Current().random();
    if (data.numberRefreshBot < 3) {
        EndlessLeaderBoardBots::CreateOrRefreshTop123(data.allBots, names, random);
        refreshed = true;
    }
    if (data.numberRefreshBot <= 4) {
        EndlessLeaderBoardBots::CreateOrRefreshTop4To10(data.allBots, names, random);
        refreshed = true;
    }
    // Moved on every later day, even when the counter has run out and no bot changes.
    data.player.lastTimeOpenLeaderBoard = now;
    if (refreshed) {
        if (data.numberRefreshBot < std::numeric_limits<int>::max()) ++data.numberRefreshBot;
        Save();
    }
    return refreshed;
}

// Only looks the gift up and records nothing. Ranks 1, 2 and 3 give 15, 10 and 5 hints.
int EndlessLeaderBoard::RankGift(int rank) {
    if (rank < 1 || rank > 3) return 0;
    const std::vector<int>& claimed = ClaimedReward();
    if (std::find(claimed.begin(), claimed.end(), rank) != claimed.end()) return 0;
    return (4 - rank) * 5;
}

// Asks RankGift again at the moment of payment, so a repeated call for the same rank finds the
// claim and returns 0.
int EndlessLeaderBoard::ClaimRankGift(int rank) {
    const int hints = RankGift(rank);
    if (hints == 0) return 0;
    // Added directly because AddClaimedReward would save the claim on its own, before the hints
    // are there.
    D().player.claimedReward.push_back(rank);
    // Set without flushing: the hints' save below writes both records to disk at once, so a
    // crash can neither pay a gift twice nor lose a paid one.
    engine::Engine::Current().prefs().SetString(DOD, EndlessLeaderBoardJson::ToJson(D()));
    User::AddHint(hints);
    return hints;
}

// Length is measured in characters rather than bytes, and leading or trailing spaces count towards
// it. An empty name fails the second test, as there is no character to find.
bool EndlessLeaderBoard::IsAcceptableName(const std::string& name) {
    if (CodePoints(name) > kMaxNameLength) return false;
    return std::any_of(name.begin(), name.end(), [](char c) { return c != ' ' && c != '\t' && c != '\n' && c != '\r'; });
}

bool EndlessLeaderBoard::ChangeProfile(const std::string& name, int avatarId) {
    if (!IsAcceptableName(name)) return false;
    Player& player = D().player;
    // The name may refer to this very string, as when the editor keeps the old name; assigning a
    // string to itself leaves it unchanged.
    player.name = name;
    player.avatarID = avatarId;
    Save();
    return true;
}

// Returns null when the atlas description is absent, and the sprite lookups built on this then
// return null too, so callers must check.
std::shared_ptr<engine::SpriteAtlas> EndlessLeaderBoard::LoadAtlas() {
    engine::Resources& resources = engine::Engine::Current().resources();
    if (!resources.Exists(std::string(ATLAS_PATH) + ".json")) return nullptr;
    return resources.LoadAtlas(ATLAS_PATH);
}

std::string EndlessLeaderBoard::MedalName(int ranking) {
    return ranking > 3 ? std::string("Medal_unrank") : "Medal_" + std::to_string(ranking);
}

std::optional<std::string> EndlessLeaderBoard::SpriteRewardName(int ranking, bool isOpened, bool isForProfile) {
    if (ranking > 3) return isForProfile ? std::optional<std::string>("Reward_unrank_profile") : std::nullopt;
    return "Reward_" + std::to_string(ranking) + (isOpened ? "_Opened" : "_UnOpened");
}

std::shared_ptr<const engine::Sprite> EndlessLeaderBoard::GetMedal(int ranking) { return FromAtlas(MedalName(ranking)); }

// The fallback looks in the same atlas, so the result is still null when the atlas itself is
// absent.
std::shared_ptr<const engine::Sprite> EndlessLeaderBoard::GetAvatar(int ava) {
    if (auto sprite = FromAtlas("avatar_" + std::to_string(ava))) return sprite;
    engine::Log::Error("Can't find Avatar_{0} in atlas. Default sprite will be used", ava);
    return FromAtlas("avatar_0");
}

// Null means either that this place shows no reward or that the sprite could not be found.
std::shared_ptr<const engine::Sprite> EndlessLeaderBoard::GetSpriteReward(int ranking, bool isOpened,
                                                                          bool isForProfile) {
    auto name = SpriteRewardName(ranking, isOpened, isForProfile);
    return name ? FromAtlas(*name) : nullptr;
}

// Does not load the record, so a clock set before first use also dates a newly made record. An
// empty function brings back the real time.
void EndlessLeaderBoard::SetClock(std::function<LocalDateTime::TimePoint()> clock) {
    EngineState().clock = std::move(clock);
}

// The clock set by SetClock goes too, since it shares the state with the record.
void EndlessLeaderBoard::ResetForTests() { engine::Engine::ResetCurrentContext<LeaderBoardState>(); }

}  // namespace qm
