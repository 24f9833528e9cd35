#pragma once
#include <functional>
#include <string>

#include "data/LocalDateTime.h"
#include "data/StageData.h"
#include "data/UserData.h"
#include "engine/core/Event.h"

namespace qm {

// The player's progress: one record in the preference store under "USER_DATA", loaded on
// first use and written back whole, durably, after every change that matters. All calls are
// on the main thread. The state lives in the current engine's context: a new engine starts
// from its own stored record, and ResetForTests() throws the state away.
class User {
public:
    static constexpr const char* PREF_USER_DATA = "USER_DATA";
    // Prefix of the key under which an unreadable record is kept, followed by the date.
    static constexpr const char* PREF_DAMAGED_PREFIX = "USER_DATA_DAMAGED_";
    // Records of this format version or below get the hint migration.
    static constexpr int LAST_MIGRATED_VERSION = 22;

    static UserData& data();
    // Reads the stored record (or starts a new one, unlocking story 1) and saves it unless it
    // is already of the current format. An unreadable record is kept aside under
    // "USER_DATA_DAMAGED_{yyyyMMdd-HHmmss}", logged, and a new record starts.
    static void Load();
    // Writes the record and flushes the preference store; returns once it is on disk (false,
    // logged, if it could not be written).
    static bool Save();
    static std::string DataToString();

    static StorySaveData& GetStorySave(int storyID);
    // The stage's save, made on demand: a later stage opens when the one before it is won, a
    // first stage when its story is open (story 1's first stage is always open). When the
    // content database cannot say which stage comes before, the save handed out is locked and
    // kept out of the record, to be decided again on the next request.
    static StageSaveData& GetStageSave(const StageData& stageData);
    static StageSaveData& GetStageSave(int storyId, int orderInStory, int stageId);
    // Unlocks the story and its first stage; does not save.
    static void UnlockStory(int storyId);
    // Marks the stage won, unlocks the next stage or else the next story, counts the play and
    // saves. When the content database cannot say what follows, nothing is unlocked (logged).
    static void OnStageComplete(const StageData& stageData);

    static int GetItemOwnedAmount(int id);
    static int GetItemOwnedAmountByKey(const std::string& key);
    // Adds (or with a negative amount consumes), notifies callbackOnItemAcquire and saves.
    static void AddItemById(int id, int amount);
    static void AddHint(int number);

    // From when the next free hint may be taken: today's midnight until one is taken, then the
    // next midnight; never later than the coming midnight, even after the clock went back.
    static LocalDateTime::TimePoint GetNextFreeHintTime();
    static void SetNextFreeHintTime();
    static bool IsFreeHintAvailable();

    // (item id, new amount) after an amount changed.
    static engine::Event<int, int>& callbackOnItemAcquire();

    // The local clock the free-hint rules read (tests set a fixed one).
    static void SetClock(std::function<LocalDateTime::TimePoint()> clock);
    static void ResetForTests();
};

}  // namespace qm
