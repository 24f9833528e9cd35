#include "data/User.h"

#include <charconv>
#include <map>
#include <utility>
#include <limits>

#include "data/Const.h"
#include "data/DamagedRecord.h"
#include "data/GameDatabase.h"
#include "data/PlayerItem.h"
#include "data/UserDataJson.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace qm {

namespace {

struct UserState {
    bool loaded = false;
    UserData data;
    // Stage saves whose lock the rule could not decide (the content database failed): handed
    // out for now, never part of the record, decided again on the next request.
    std::map<std::pair<int, int>, StageSaveData> undecided;
    engine::Event<int, int> itemAcquired;
    std::function<LocalDateTime::TimePoint()> clock;
};

// Made on first use for the current engine, and gone with it.
UserState& EngineState() { return engine::Engine::Current().context<UserState>(); }

UserState& LoadedState() {
    UserState& state = EngineState();
    if (!state.loaded) User::Load();
    return state;
}

LocalDateTime::TimePoint Now() {
    UserState& state = EngineState();
    return state.clock ? state.clock() : LocalDateTime::Now();
}

int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// The format version as a number, the way a lenient integer parse reads it: surrounding
// spaces and a leading '+' allowed; nothing for anything else.
std::optional<int> VersionNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The stage's save, made by the unlock rule when absent; null when the rule needs a stage the
// content database could not give, so that nothing is decided on a failed lookup.
StageSaveData* DecidedStageSave(int storyId, int orderInStory, int stageId) {
    StorySaveData& story = User::GetStorySave(storyId);
    const std::string key = std::to_string(orderInStory);
    if (auto it = story.stageSaves.find(key); it != story.stageSaves.end()) {
        // Story 1 is where every player starts; a record that lost this says nothing true.
        if (storyId == 1 && orderInStory == 1) it->second.isUnlocked = true;
        return &it->second;
    }
    StageSaveData save;
    save.orderInStory = orderInStory;
    save.stageID = stageId;
    if (orderInStory <= 1) {
        // UnlockStory opens the first stage with its story; when the stage could not be looked
        // up then, it opens here.
        save.isUnlocked = story.isUnlocked || storyId == 1;
    } else {
        const auto previous = GameDatabase::Service().GetStageData(storyId, orderInStory - 1);
        if (previous.failed()) {
            engine::Log::Error("Stage {}_{} is left undecided: the content database cannot tell its previous stage",
                               storyId, orderInStory);
            return nullptr;
        }
        if (previous) {
            // Walks down the story: each earlier save is made by the same rule.
            const StageSaveData* earlier = DecidedStageSave(previous->story_id, previous->order_in_story, previous->id);
            if (!earlier) return nullptr;
            save.isUnlocked = earlier->isCompleted;
        } else {
            engine::Log::Error("previousStageData {0} - {1} null", storyId, orderInStory - 1);
        }
    }
    return &story.stageSaves.insert_or_assign(key, std::move(save)).first->second;
}

void StartNewRecord(UserState& state) {
    state.data = UserData{};
    state.data.hintAcquired = 1;
    User::UnlockStory(1);
}

}  // namespace

UserData& User::data() { return LoadedState().data; }

void User::Load() {
    UserState& state = EngineState();
    state.loaded = true;
    engine::Prefs& prefs = engine::Engine::Current().prefs();
    const std::string text = prefs.GetString(PREF_USER_DATA, "");
    if (text.empty()) {
        StartNewRecord(state);
        Save();
        return;
    }
    std::string error;
    std::string warning;
    auto parsed = UserDataJson::Parse(text, error, &warning);
    if (!parsed) {
        // Nothing the player earned is thrown away: the text stays in the store for repair.
        const std::string aside = DamagedRecord::KeepAside(prefs, PREF_DAMAGED_PREFIX, text, Now());
        engine::Log::Error("The stored progress cannot be read ({}); kept under \"{}\", starting a new record", error,
                           aside);
        StartNewRecord(state);
        Save();
        return;
    }
    if (!warning.empty()) engine::Log::Warning(warning);
    state.data = std::move(*parsed);
    if (auto version = VersionNumber(state.data.version); version && *version > LAST_MIGRATED_VERSION) return;
    // Older formats kept the hints in their own counter.
    state.data.itemsOwned.insert_or_assign(std::to_string(Const::itemHintId), state.data.hintAcquired);
    Save();
}

bool User::Save() {
    UserState& state = LoadedState();
    state.data.version = std::to_string(Const::BUILD_VERSION_CODE);
    engine::Prefs& prefs = engine::Engine::Current().prefs();
    prefs.SetString(PREF_USER_DATA, UserDataJson::ToJson(state.data));
    return prefs.Save();
}

std::string User::DataToString() { return UserDataJson::ToJson(data()); }

StorySaveData& User::GetStorySave(int storyID) {
    UserData& d = data();
    const std::string key = std::to_string(storyID);
    auto it = d.storySaves.find(key);
    if (it != d.storySaves.end()) return it->second;
    engine::Log::Info("Story key " + key + " not exist, making new story save");
    StorySaveData story;
    story.storyID = storyID;
    return d.storySaves.emplace(key, std::move(story)).first->second;
}

StageSaveData& User::GetStageSave(const StageData& stageData) {
    return GetStageSave(stageData.story_id, stageData.order_in_story, stageData.id);
}

StageSaveData& User::GetStageSave(int storyId, int orderInStory, int stageId) {
    if (StageSaveData* save = DecidedStageSave(storyId, orderInStory, stageId)) return *save;
    StageSaveData& undecided = LoadedState().undecided[{storyId, orderInStory}];
    undecided = StageSaveData{};
    undecided.orderInStory = orderInStory;
    undecided.stageID = stageId;
    return undecided;
}

void User::UnlockStory(int storyId) {
    GetStorySave(storyId).isUnlocked = true;
    const auto first = GameDatabase::Service().GetStageData(storyId, 1);
    if (first)
        GetStageSave(*first).isUnlocked = true;
    else if (first.failed())
        engine::Log::Warning("Story {} is open; its first stage opens once the content database can be read", storyId);
}

void User::OnStageComplete(const StageData& stageData) {
    // Won is won: the stage's own save needs no lookup.
    StorySaveData& story = GetStorySave(stageData.story_id);
    StageSaveData& save = story.stageSaves[std::to_string(stageData.order_in_story)];
    save.orderInStory = stageData.order_in_story;
    save.stageID = stageData.id;
    save.isCompleted = true;
    save.isUnlocked = true;
    save.ResetFoundObjects();
    const auto next = GameDatabase::Service().GetStageData(stageData.story_id, stageData.order_in_story + 1);
    if (next)
        GetStageSave(*next).isUnlocked = true;
    else if (next.failed())
        engine::Log::Error(
            "Stage {} is won, but the content database cannot tell what follows it; nothing is unlocked until it can",
            stageData.GetLogKey());
    else
        UnlockStory(stageData.story_id + 1);
    UserData& d = data();
    d.stagesPlayed = SaturatingAdd(d.stagesPlayed, 1);
    Save();
}

int User::GetItemOwnedAmount(int id) { return GetItemOwnedAmountByKey(std::to_string(id)); }

int User::GetItemOwnedAmountByKey(const std::string& key) {
    auto& items = data().itemsOwned;
    auto it = items.find(key);
    if (it == items.end()) it = items.emplace(key, PlayerItem::GetDefaultAmount(key)).first;
    return it->second;
}

void User::AddItemById(int id, int amount) {
    const std::string key = std::to_string(id);
    GetItemOwnedAmountByKey(key);
    int& owned = data().itemsOwned[key];
    owned = SaturatingAdd(owned, amount);
    const int now = owned;
    callbackOnItemAcquire().Invoke(id, now);
    Save();
}

void User::AddHint(int number) { AddItemById(Const::itemHintId, number); }

LocalDateTime::TimePoint User::GetNextFreeHintTime() {
    UserData& d = data();
    const LocalDateTime::TimePoint today = LocalDateTime::StartOfDay(Now());
    if (!d.timeGiveNextFreeHint) d.timeGiveNextFreeHint = today;
    // A taken hint waits for the coming midnight at most: a later time was set under a clock that
    // has since gone back, and the player would wait for days.
    const LocalDateTime::TimePoint tomorrow = today + std::chrono::days{1};
    if (*d.timeGiveNextFreeHint > tomorrow) d.timeGiveNextFreeHint = tomorrow;
    return *d.timeGiveNextFreeHint;
}

void User::SetNextFreeHintTime() {
    data().timeGiveNextFreeHint = LocalDateTime::StartOfDay(Now()) + std::chrono::days{1};
}

bool User::IsFreeHintAvailable() { return Now() >= GetNextFreeHintTime(); }

engine::Event<int, int>& User::callbackOnItemAcquire() { return EngineState().itemAcquired; }

void User::SetClock(std::function<LocalDateTime::TimePoint()> clock) { EngineState().clock = std::move(clock); }

void User::ResetForTests() { engine::Engine::ResetCurrentContext<UserState>(); }

}  // namespace qm
