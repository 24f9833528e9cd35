/*
 * Checks the static player record through its whole life: creation, change, storing as JSON in the
 * preferences, and reading back after a restart, an old format or damage. Tests act through User
 * and then compare either its memory or the stored text. A restart is played by resetting User,
 * which makes it read the preferences on next use. The clock is fixed by the fixture, and the
 * content database can be broken and repaired, because stage locks are decided from its lookups.
 * The last test covers the date form used in the record.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "data/GameDatabase.h"
#include "data/HiddenObjectData.h"
#include "data/User.h"
#include "data/UserDataJson.h"
#include "engine/storage/Prefs.h"
#include "tests/data/DataFixture.h"

namespace qm {
namespace {

using engine::LogType;
using testing::DataTest;

// The result of From is dereferenced unchecked, so pass a real date and time.
LocalDateTime::TimePoint At(int y, unsigned mo, unsigned d, int h, int mi, int s = 0) {
    return *LocalDateTime::From(y, mo, d, h, mi, s);
}

// Starts at noon on 19 December 2026. Free hints and the names of damaged records depend on that
// time, so expected strings in the tests repeat it.
class UserTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        SetNow(At(2026, 12, 19, 12, 0));
    }
    void SetNow(LocalDateTime::TimePoint t) {
        now_ = t;
        // The clock reads now_ through the fixture instead of copying the value, so it follows
        // later changes.
        User::SetClock([this] { return now_; });
    }
    // Stores a record as an earlier run left it and makes the store read it on next use.
    void Stored(const std::string& text) {
        engine().prefs().SetString(User::PREF_USER_DATA, text);
        engine().prefs().Save();
        User::ResetForTests();
        // Installed again after the reset, so that the stored record is read under the test's
        // time.
        User::SetClock([this] { return now_; });
    }
    StageData Stage(int story, int order) { return *GameDatabase::Service().GetStageData(story, order); }
    // The local copy and the packed one that would repair it both damaged: every lookup fails.
    void BreakDatabase() {
        DamageStageIndex(AssetPath(GameDatabase::databaseName));
        GameDatabase::ResetForTests();
        // The local copy may not be there yet if no lookup has run in this test.
        if (std::filesystem::exists(DataPath(GameDatabase::databaseName)))
            DamageStageIndex(DataPath(GameDatabase::databaseName));
    }
    // A good packed copy again: the next connection replaces the damaged local one.
    void RepairDatabase() {
        WriteDatabase(AssetPath(GameDatabase::databaseName), 4, DefaultStages());
        GameDatabase::ResetForTests();
    }
    // Reads the stored text, not the record in memory. A parse error is reported without ending
    // the test, and the result is then empty.
    std::optional<UserData> StoredRecord() {
        std::string error;
        auto record = UserDataJson::Parse(StoredPref(User::PREF_USER_DATA), error);
        EXPECT_TRUE(record) << error;
        return record;
    }

    LocalDateTime::TimePoint now_;
};

TEST_F(UserTest, AFirstRunStoresTheNewRecordWithStoryOneOpen) {
    // Touching the record is enough to create and store it. The whole text is compared, so key
    // order, compact spacing and the form of 0.0 are part of the check.
    User::data();
    EXPECT_EQ(StoredPref(User::PREF_USER_DATA),
              R"({"version":"23","hintAcquired":1,"itemsOwned":{},"storySaves":{"1":{"storyID":1,"stageSaves":{"1":)"
              R"({"orderInStory":1,"stageID":2,"starAcquired":0,"isCompleted":false,"isUnlocked":true,)"
              R"("timePlayed":0.0,"foundHiddenObjects":[]}},"isUnlocked":true}},"stagesPlayed":0,)"
              R"("timeGiveNextFreeHint":null})");
}

TEST_F(UserTest, ItemsStartAtTheirDefaultsAndEveryChangeNotifiesAndReachesTheDisk) {
    // These amounts are defaults: a new record stores an empty itemsOwned. An id without a
    // default, such as 9, reads as 0.
    EXPECT_EQ(User::GetItemOwnedAmount(1), 1);
    EXPECT_EQ(User::GetItemOwnedAmount(2), 2);
    EXPECT_EQ(User::GetItemOwnedAmount(3), 2);
    EXPECT_EQ(User::GetItemOwnedAmountByKey("9"), 0);
    std::vector<std::pair<int, int>> seen;
    auto connection = User::callbackOnItemAcquire().Connect([&](int id, int amount) { seen.push_back({id, amount}); });
    User::AddHint(-1);
    User::AddItemById(3, 5);
    // The callback gets the new amount, not the change: 1 - 1 = 0 for the hint and 2 + 5 = 7 for
    // item 3.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 0}, {3, 7}}));
    std::string error;
    auto stored = UserDataJson::Parse(StoredPref(User::PREF_USER_DATA), error);
    ASSERT_TRUE(stored) << error;
    // A spent item is stored as 0 and must stay in the map, since a missing entry would read as
    // the default of 1 again.
    EXPECT_EQ(stored->itemsOwned.at("1"), 0);
    EXPECT_EQ(stored->itemsOwned.at("3"), 7);
    User::AddItemById(3, std::numeric_limits<int>::max());
    EXPECT_EQ(User::GetItemOwnedAmount(3), std::numeric_limits<int>::max()) << "amounts saturate, never wrap";
}

TEST_F(UserTest, OldFormatsTakeTheirHintCountAndTheCurrentFormatIsNotRewritten) {
    struct Case {
        const char* version;  // JSON value, or nullptr for no key
        bool migrated;
    };
    // A version below 23, or one that gives no usable number, counts as old. Spaces around the
    // digits and a bare JSON number are accepted, so " 24 " and 24 are current.
    for (const Case& c : {Case{"\"22\"", true}, Case{nullptr, true}, Case{"\"abc\"", true}, Case{"null", true},
                          Case{"\"-5\"", true}, Case{"\"23\"", false}, Case{"\" 24 \"", false}, Case{"24", false}}) {
        SCOPED_TRACE(c.version ? c.version : "(none)");
        // The loose spacing is deliberate evidence: saving writes compact JSON, so finding this
        // exact text afterwards proves that the record was not rewritten. Hint counts 5 and 9
        // differ to show which field was used.
        const std::string text = std::string("{ ") + (c.version ? std::string("\"version\": ") + c.version + ", " : "") +
                                 R"("hintAcquired": 5, "itemsOwned": {"1": 9, "2": 4}, "storySaves": {}, "stagesPlayed": 3 })";
        Stored(text);
        EXPECT_EQ(User::GetItemOwnedAmount(1), c.migrated ? 5 : 9);
        EXPECT_EQ(User::GetItemOwnedAmount(2), 4);
        EXPECT_EQ(User::data().stagesPlayed, 3);
        if (c.migrated)
            EXPECT_NE(StoredPref(User::PREF_USER_DATA).find("\"version\":\"23\""), std::string::npos);
        else
            EXPECT_EQ(StoredPref(User::PREF_USER_DATA), text);
    }
}

TEST_F(UserTest, CompletingTheLastStageOfAStoryOpensTheNextStory) {
    // Stage 3 is the last of story 2. The earlier stages need not be completed for the next story
    // to open, and in story 3 the first stage alone is opened.
    User::OnStageComplete(Stage(2, 3));
    EXPECT_TRUE(User::GetStorySave(3).isUnlocked);
    EXPECT_TRUE(User::GetStageSave(Stage(3, 1)).isUnlocked);
    EXPECT_FALSE(User::GetStageSave(Stage(3, 2)).isUnlocked);

    // Story 4 has no stages: its save is still made and opened.
    User::OnStageComplete(Stage(3, 2));
    ASSERT_TRUE(User::data().storySaves.count("4"));
    EXPECT_TRUE(User::data().storySaves.at("4").isUnlocked);
    EXPECT_TRUE(User::data().storySaves.at("4").stageSaves.empty());

    User::OnStageComplete(Stage(3, 2));
    // One completion of 2_3 and two of 3_2 make 3.
    EXPECT_EQ(User::data().stagesPlayed, 3) << "replays count";
    std::string error;
    EXPECT_EQ(UserDataJson::Parse(StoredPref(User::PREF_USER_DATA), error)->stagesPlayed, 3);
}

TEST_F(UserTest, AStageOpensWhenThePreviousOneIsCompleted) {
    User::OnStageComplete(Stage(1, 1));
    EXPECT_TRUE(User::GetStageSave(Stage(1, 2)).isUnlocked) << "completion opens the next stage";
    EXPECT_FALSE(User::GetStageSave(Stage(1, 4)).isUnlocked) << "stage 3 is not completed";
    // The lookup above made a locked save for stage 4, so it is erased to let the rule run afresh.
    // That same lookup also made the save of stage 3, which at() needs to exist.
    User::data().storySaves.at("1").stageSaves.erase("4");
    User::data().storySaves.at("1").stageSaves.at("3").isCompleted = true;
    EXPECT_TRUE(User::GetStageSave(Stage(1, 4)).isUnlocked);
    EXPECT_EQ(User::GetStageSave(Stage(1, 4)).stageID, Stage(1, 4).id);

    // Made on demand down the story, each by the same rule.
    StageSaveData& far = User::GetStageSave(Stage(2, 3));
    EXPECT_FALSE(far.isUnlocked);
    EXPECT_EQ(User::data().storySaves.at("2").stageSaves.size(), 3u);

    // No stage 1_8 exists to be completed, so the new save stays locked and the failed step is
    // logged.
    EXPECT_FALSE(User::GetStageSave(1, 9, 99).isUnlocked);
    EXPECT_TRUE(log_.Contains("previousStageData 1 - 8 null", LogType::Error));
    EXPECT_TRUE(log_.Contains("Story key 2 not exist, making new story save"));
}

// Lookups that failed are no answer: the win is kept, nothing is unlocked or locked on them.
TEST_F(UserTest, AWinWhileTheDatabaseFailsUnlocksNothingAndDecidesNoLock) {
    // Both stages are fetched first, because Stage dereferences its lookup and needs a working
    // database.
    const StageData first = Stage(1, 1);
    const StageData second = Stage(1, 2);
    User::data();
    BreakDatabase();
    log_.Clear();
    User::OnStageComplete(first);
    EXPECT_TRUE(log_.Contains("Stage 1_1 is won, but the content database cannot tell what follows it",
                              LogType::Error));
    auto stored = StoredRecord();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->storySaves.at("1").stageSaves.at("1").isCompleted);
    EXPECT_EQ(stored->stagesPlayed, 1);
    EXPECT_FALSE(stored->storySaves.count("2")) << "story 2 must not open on a failed lookup";
    EXPECT_FALSE(User::GetStageSave(second).isUnlocked);
    EXPECT_TRUE(log_.Contains("Stage 1_2 is left undecided", LogType::Error));
    User::Save();
    // Had the locked answer been saved, it would outlive the failure and keep stage 2 shut after a
    // win that should open it.
    EXPECT_FALSE(StoredRecord()->storySaves.at("1").stageSaves.count("2")) << "an undecided lock is not saved";

    RepairDatabase();
    EXPECT_TRUE(User::GetStageSave(second).isUnlocked) << "decided by the rule once the database reads again";
}

TEST_F(UserTest, StoryOnesFirstStageIsPlayableEvenInARecordMadeWithoutTheDatabase) {
    BreakDatabase();
    User::data();  // a new player's record, while nothing can be looked up
    // With no lookup possible, the story's own flag is what carries the unlocking over to the next
    // start, where the first stage is opened from it.
    User::UnlockStory(3);
    User::Save();
    EXPECT_TRUE(log_.Contains("still unusable", LogType::Error));
    EXPECT_TRUE(StoredRecord()->storySaves.at("1").isUnlocked);

    RepairDatabase();
    User::ResetForTests();  // the next start
    EXPECT_TRUE(User::GetStageSave(Stage(1, 1)).isUnlocked);
    EXPECT_TRUE(User::GetStageSave(Stage(3, 1)).isUnlocked) << "an open story opens its first stage";
    EXPECT_FALSE(User::GetStageSave(Stage(2, 1)).isUnlocked);

    // Stored locked by an earlier version: read as playable.
    Stored(R"({"version": "23", "storySaves": {"1": {"storyID": 1, "isUnlocked": true, "stageSaves":
        {"1": {"orderInStory": 1, "stageID": 2, "isUnlocked": false}}}}})");
    EXPECT_TRUE(User::GetStageSave(Stage(1, 1)).isUnlocked);
}

TEST_F(UserTest, WinningEmptiesTheFoundListAndARepeatedFindIsListedOnce) {
    StageSaveData& save = User::GetStageSave(Stage(1, 1));
    HiddenObjectData teapot;
    // An object is listed under its sprite_name, so both overloads fill the same list of strings.
    teapot.sprite_name = "teapot";
    EXPECT_TRUE(save.AddToFoundHiddenObjects(teapot));
    EXPECT_FALSE(save.AddToFoundHiddenObjects(teapot));
    EXPECT_TRUE(save.AddToFoundHiddenObjects("old key"));
    EXPECT_EQ(save.foundHiddenObjects, (std::vector<std::string>{"teapot", "old key"}));
    EXPECT_TRUE(log_.Contains("Object teapot is already in found hidden list", LogType::Exception));
    User::OnStageComplete(Stage(1, 1));
    EXPECT_TRUE(User::GetStageSave(Stage(1, 1)).foundHiddenObjects.empty());
}

TEST_F(UserTest, OneFreeHintPerCalendarDayFromMidnight) {
    EXPECT_TRUE(User::IsFreeHintAvailable()) << "no time stored yet";
    // Without a stored time the answer is the start of today, which has already passed.
    EXPECT_EQ(User::GetNextFreeHintTime(), At(2026, 12, 19, 0, 0));
    SetNow(At(2026, 12, 19, 23, 59));
    // The next hint is due at the coming midnight, not 24 hours later: taken at 23:59, it is back
    // one minute later.
    User::SetNextFreeHintTime();
    EXPECT_FALSE(User::IsFreeHintAvailable());
    SetNow(At(2026, 12, 19, 23, 59, 59));
    EXPECT_FALSE(User::IsFreeHintAvailable());
    SetNow(At(2026, 12, 20, 0, 0));
    EXPECT_TRUE(User::IsFreeHintAvailable());
    User::Save();
    EXPECT_NE(StoredPref(User::PREF_USER_DATA).find(R"("timeGiveNextFreeHint":"12/20/2026 00:00:00")"),
              std::string::npos);
    // The following day is worked out across the end of the month and the year.
    SetNow(At(2026, 12, 31, 18, 0));
    User::SetNextFreeHintTime();
    EXPECT_EQ(LocalDateTime::Format(User::GetNextFreeHintTime()), "01/01/2027 00:00:00");
}

TEST_F(UserTest, AnUnreadableRecordIsKeptAsideAndANewOneStarts) {
    // In order: text cut short, a root that is no object, a wrong type at the top, a wrong type
    // deep inside, a number too large for an int, and nesting 100 levels deep under an unknown
    // key.
    const std::vector<std::string> damaged = {
        "{\"version\": \"23\", \"storySaves\": {\"1\": ",
        "[1, 2, 3]",
        R"({"version": "23", "stagesPlayed": "many"})",
        R"({"version": "23", "storySaves": {"1": {"stageSaves": {"1": {"foundHiddenObjects": [1]}}}}})",
        R"({"version": "23", "itemsOwned": {"1": 1e40}})",
        "{\"version\": \"23\", \"x\": " + std::string(100, '[') + std::string(100, ']') + "}",
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(text.substr(0, 60));
        // The clock stands still, so without this the name for the kept record would already be
        // taken by the previous pass and a suffix would be added.
        engine().prefs().DeleteAll();
        Stored(text);
        EXPECT_EQ(User::GetItemOwnedAmount(1), 1) << "a new record";
        EXPECT_TRUE(User::GetStorySave(1).isUnlocked);
        EXPECT_TRUE(log_.Contains("The stored progress cannot be read", LogType::Error));
        EXPECT_EQ(StoredPref("USER_DATA_DAMAGED_20261219-120000"), text) << "kept on disk, untouched";
        log_.Clear();
    }
    // A second damaged record the same second does not replace the first one kept.
    Stored("not json");
    User::data();
    // The loop's last pass left its record under the plain name; the newcomer gets the suffix -2.
    EXPECT_EQ(StoredPref("USER_DATA_DAMAGED_20261219-120000"), damaged.back());
    EXPECT_EQ(StoredPref("USER_DATA_DAMAGED_20261219-120000-2"), "not json");
}

TEST_F(UserTest, UnknownKeysAreIgnoredAndABadFreeHintDateReadsAsUnset) {
    // The date has the day first, so 31 is read as a month and refused. That costs the date alone;
    // the rest of the record is still used.
    Stored(R"({"version": "23", "hintAcquired": 1, "itemsOwned": {"1": 4}, "storySaves": {"1": {"storyID": 1,
        "stageSaves": {"2": {"orderInStory": 2, "stageID": 1, "isCompleted": true, "isUnlocked": true,
        "timePlayed": 12.3, "foundHiddenObjects": ["a", "b"], "extra": {}}}, "isUnlocked": true}},
        "stagesPlayed": 1, "timeGiveNextFreeHint": "31/12/2026 00:00:00", "futureKey": [1]})");
    EXPECT_EQ(User::GetItemOwnedAmount(1), 4);
    const StageSaveData& stage = User::data().storySaves.at("1").stageSaves.at("2");
    EXPECT_DOUBLE_EQ(stage.timePlayed, 12.3);
    EXPECT_EQ(stage.foundHiddenObjects, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(User::data().timeGiveNextFreeHint);
    EXPECT_TRUE(log_.Contains("is not a date", LogType::Warning));
}

TEST(LocalDateTimeTest, FormatsAndParsesTheRecordsDateForm) {
    EXPECT_EQ(LocalDateTime::Format(*LocalDateTime::From(2026, 12, 19, 0, 0, 0)), "12/19/2026 00:00:00");
    EXPECT_EQ(LocalDateTime::Format(*LocalDateTime::From(2027, 1, 2, 23, 5, 9)), "01/02/2027 23:05:09");
    EXPECT_EQ(LocalDateTime::Parse("02/29/2028 13:14:15"), LocalDateTime::From(2028, 2, 29, 13, 14, 15));
    // Each text breaks one rule: empty, missing leading zero, impossible day, month, hour or
    // minute, wrong separator, trailing space, and a letter among the digits. 02/29 above passes
    // because 2028 is a leap year.
    for (const char* bad : {"", "2/19/2026 00:00:00", "02/30/2026 00:00:00", "13/01/2026 00:00:00",
                            "12/19/2026 24:00:00", "12/19/2026 00:60:00", "12-19-2026 00:00:00",
                            "12/19/2026 00:00:00 ", "1a/19/2026 00:00:00"})
        EXPECT_FALSE(LocalDateTime::Parse(bad)) << bad;
}

}  // namespace
}  // namespace qm
