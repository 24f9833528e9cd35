/*
 * Runs the content database service and the game object that holds it against real SQLite files in
 * temporary folders. The service copies a packed database from the assets folder to a local file
 * in the data folder, and the tests change, damage or remove these files before or between calls.
 * What happened is then read from three traces: a story renamed to LOCAL, the log lines, and the
 * stored version preference. Lookups must keep two outcomes apart, a row that does not exist and a
 * database that could not be read.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "data/DataService.h"
#include "data/DatabaseInstaller.h"
#include "data/GameDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/storage/Prefs.h"
#include "tests/data/DataFixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using engine::LogType;
using testing::DataTest;

// Holds the application version that installed the local copy. If it is absent or differs from the
// running version, as 0.9.0 does below, the packed copy is installed again.
constexpr const char* kVersionPref = DatabaseInstaller::PREF_EXIST_DATABASE_VERSION_CODE;

// Leaves a mark in the local copy so a test can tell whether it was replaced.
void MarkLocalCopy(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // The packed copy names story 1 STORY_NAME_1, so reading LOCAL later proves that the file was
    // kept, and reading the packed name proves that it was replaced.
    sqlite3_exec(db, "UPDATE StoryData SET name = 'LOCAL' WHERE id = 1", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

class DataServiceTest : public DataTest {
protected:
    // The packed and the local database share one file name and differ by folder: AssetPath leads
    // to the first, DataPath to the second.
    std::string LocalCopy() const { return DataPath("database.db"); }
    const std::string& AppVersion() { return engine().application().version(); }
    // Installs once, as an earlier run would have, then forgets that run's log.
    void InstallEarlier() {
        DataService first(GameDatabase::databaseName);
        ASSERT_TRUE(first.isOpen());
        // The mark goes in through a second connection while the service is still open. The stored
        // version stays as installed, so the next service has no reason to copy.
        MarkLocalCopy(LocalCopy());
        log_.Clear();
    }
};

TEST_F(DataServiceTest, FirstUseCopiesThePackedDatabaseAndRecordsTheVersion) {
    DataService service(GameDatabase::databaseName);
    EXPECT_TRUE(service.isOpen());
    EXPECT_TRUE(fs::exists(LocalCopy()));
    EXPECT_EQ(service.databasePath(), LocalCopy());
    EXPECT_EQ(engine().prefs().GetString(kVersionPref), AppVersion());
    EXPECT_EQ(testing::DataTest::StoredPref(kVersionPref), AppVersion()) << "the version must reach the disk";
    // The whole log is compared, so an extra, missing or reordered line fails the test.
    EXPECT_EQ(log_.Messages(), (std::vector<std::string>{"database: app:" + AppVersion() + " update:true",
                                                        "Database not in Persistent path", "Database written",
                                                        "Final PATH: " + LocalCopy()}));
    EXPECT_EQ(service.GetStoryData(1)->name, "STORY_NAME_1");
}

// What the local copy looks like at start, and whether the packed copy must come back.
struct InstallCase {
    const char* name;
    // Runs after the earlier service is destroyed and before the new one opens, so the new service
    // meets the change at its start check.
    std::function<void(const std::string& file, engine::Prefs& prefs)> prepare;
    bool copied;
    // Expected where a file with the right version is present but unusable. A missing or outdated
    // copy is an ordinary install and logs no such error.
    bool errorLogged;
};

TEST_F(DataServiceTest, TheLocalCopyIsReplacedOnlyWhenItIsMissingStaleOrUnreadable) {
    const std::vector<InstallCase> cases = {
        {"same version, file present", [](auto&, auto&) {}, false, false},
        {"application updated", [](auto&, engine::Prefs& p) { p.SetString(kVersionPref, "0.9.0"); }, true, false},
        {"no version stored", [](auto&, engine::Prefs& p) { p.DeleteKey(kVersionPref); }, true, false},
        {"file deleted by the user", [](const std::string& f, auto&) { fs::remove(f); }, true, false},
        {"file is garbage",
         [](const std::string& f, auto&) { std::ofstream(f, std::ios::binary | std::ios::trunc) << "not a database"; },
         true, true},
        {"file is empty", [](const std::string& f, auto&) { std::ofstream(f, std::ios::trunc); }, true, true},
        {"a half-written copy left beside", [](const std::string& f, auto&) { std::ofstream(f + ".tmp") << "half"; },
         false, false},
        {"the stage index is damaged", [](const std::string& f, auto&) { DamageStageIndex(f); }, true, true},
        {"a table lost a column",
         [](const std::string& f, auto&) {
             // Dropping a column leaves a well-formed SQLite file, so this case needs a check of
             // the table layout; a check of the file structure alone would pass it.
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "ALTER TABLE StoryData DROP COLUMN description", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so each round opens the service and sets the mark again.
        // That relies on the round before having left a usable copy and the current version.
        InstallEarlier();
        c.prepare(LocalCopy(), engine().prefs());
        DataService service(GameDatabase::databaseName);
        ASSERT_TRUE(service.isOpen());
        const auto story = service.GetStoryData(1);
        ASSERT_TRUE(story);
        EXPECT_EQ(story->name, c.copied ? "STORY_NAME_1" : "LOCAL");
        // Either message counts as a copy having been made, whatever the cause.
        EXPECT_EQ(log_.Contains("Database not in Persistent path") || log_.Contains("installing the packed copy"),
                  c.copied);
        EXPECT_EQ(log_.Contains("cannot be used", LogType::Error), c.errorLogged);
        EXPECT_EQ(engine().prefs().GetString(kVersionPref), AppVersion());
        // This lookup uses the (story, order) index, so it also shows that the copy now in use has
        // a working one.
        EXPECT_TRUE(service.GetStageData(1, 2)) << "lookups by story and order work";
        // Checked in every round, which covers both the leftover planted by one case and any
        // temporary file from a copy just made.
        EXPECT_FALSE(fs::exists(LocalCopy() + ".tmp"));
        if (!c.copied) {
            EXPECT_TRUE(log_.Contains("update:false"));
        }
    }
}

TEST_F(DataServiceTest, AMissingPackedDatabaseIsLoggedAndQueriesFindNothing) {
    // Removed before the first service exists, so there is neither a packed nor a local file to
    // open.
    fs::remove(AssetPath("database.db"));
    DataService service(GameDatabase::databaseName);
    EXPECT_FALSE(service.isOpen());
    EXPECT_TRUE(log_.Contains("packed content database \"database.db\" is missing", LogType::Error));
    EXPECT_TRUE(log_.Contains("still unusable", LogType::Error));
    EXPECT_FALSE(service.GetStoryData(1));
    EXPECT_FALSE(service.GetStageData(1, 1));
    EXPECT_TRUE(service.GetAllStageData().empty());
    EXPECT_FALSE(service.AddStageData(1, 9));
    // Without a recorded version the next start tries to install again, as in the "no version
    // stored" case above.
    EXPECT_EQ(engine().prefs().GetString(kVersionPref), "") << "nothing was installed";
}

TEST_F(DataServiceTest, DamageFoundByALookupBringsThePackedCopyBackAndTheLookupRunsAgain) {
    DataService service(GameDatabase::databaseName);
    // Proves that the index works before it is damaged, and that the connection is already open
    // when the file changes under it.
    ASSERT_TRUE(service.GetStageData(1, 2));
    DamageStageIndex(LocalCopy());
    log_.Clear();
    // One call has to find the damage, reinstall and return the right row; the caller does not
    // retry. Story 1 runs kitchen, attic, garden, cellar, so order 3 is garden.
    const auto stage = service.GetStageData(1, 3);
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->picture_name, "garden");
    EXPECT_TRUE(log_.Contains("is damaged (database disk image is malformed); installing the packed copy again",
                              LogType::Error));
    EXPECT_TRUE(service.GetStageData(2, 1));
}

// A damaged packed copy cannot repair a damaged local one: every lookup then says it failed,
// which callers must never take for "no such stage".
TEST_F(DataServiceTest, ADatabaseThatStaysUnusableAnswersFailedAndNeverNoRow) {
    // The local copy is made from this file and inherits its damage, so installing again cannot
    // help.
    DamageStageIndex(AssetPath("database.db"));
    DataService service(GameDatabase::databaseName);
    EXPECT_TRUE(log_.Contains("quick check", LogType::Error));
    EXPECT_TRUE(log_.Contains("still unusable", LogType::Error));
    const auto stage = service.GetStageData(1, 2);
    EXPECT_FALSE(stage);
    EXPECT_TRUE(stage.failed());
    EXPECT_TRUE(service.GetStageData(1).failed());
    // Story lookups do not need the stage index and the tables still read, yet they fail too: the
    // database is refused as a whole.
    EXPECT_TRUE(service.GetStoryData(1).failed());
    EXPECT_TRUE(service.GetStoryStagesInOrder(1).failed());
    EXPECT_TRUE(service.GetAllStageData().failed());
    EXPECT_FALSE(service.AddStageData(1, 9));
}

TEST_F(DataServiceTest, QueriesFindRowsByKeyAndNothingPastTheEnd) {
    DataService service(GameDatabase::databaseName);
    auto stage = service.GetStageData(2, 3);
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->picture_name, "harbour");
    EXPECT_EQ(stage->story_id, 2);
    EXPECT_EQ(stage->order_in_story, 3);
    auto byId = service.GetStageData(stage->id);
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->picture_name, "harbour");
    // Story 2 has three stages, so order 3 above is its last and order 4 is the first one past the
    // end.
    EXPECT_FALSE(service.GetStageData(2, 4)) << "the end of a story is the absence of order + 1";
    EXPECT_FALSE(service.GetStageData(2, 4).failed()) << "no row is an answer, not a failure";
    EXPECT_FALSE(service.GetStageData(999));
    EXPECT_FALSE(service.GetStoryData(5));
    EXPECT_EQ(service.GetStoryData(3)->description, "STORY_DESC_3");

    std::vector<std::string> names;
    for (const auto& s : service.GetStoryStagesInOrder(1)) names.push_back(s.picture_name);
    // The rows were inserted out of order, so this sequence has to come from sorting by the order
    // column.
    EXPECT_EQ(names, (std::vector<std::string>{"kitchen", "attic", "garden", "cellar"}));
    EXPECT_TRUE(service.GetStoryStagesInOrder(4).empty());

    const auto all = service.GetAllStageData();
    ASSERT_EQ(all.size(), DataTest::DefaultStages().size());
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].id, all[i].id);
    // Attic is second in story 1 but has the lowest id, which tells table order from story order.
    EXPECT_EQ(all.front().picture_name, "attic") << "table order";
    EXPECT_FALSE(log_.Contains("", LogType::Error));
}

TEST_F(DataServiceTest, AddStageDataInsertsOnceAndUpdateWritesTextAsData) {
    DataService service(GameDatabase::databaseName);
    auto added = service.AddStageData(3, 3);
    ASSERT_TRUE(added);
    EXPECT_GT(added->id, 0);
    EXPECT_EQ(added->picture_name, "");
    // Story 3 starts with two stages. The first call adds order 3 and the second returns the same
    // row with a warning, so the story ends with three.
    auto again = service.AddStageData(3, 3);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, added->id);
    EXPECT_TRUE(log_.Contains("Stage data 3 already exists", LogType::Warning));
    EXPECT_EQ(service.GetStoryStagesInOrder(3).size(), 3u);

    // The quote would end an SQL string if this text were pasted into the statement; it has to
    // come back character for character.
    added->picture_name = "x'); DROP TABLE StageData; --";
    EXPECT_TRUE(service.UpdateData(*added));
    EXPECT_EQ(service.GetStageData(added->id)->picture_name, added->picture_name);
    StoryData story{2, "NEW_NAME", "NEW_DESC"};
    EXPECT_TRUE(service.UpdateData(story));
    EXPECT_EQ(service.GetStoryData(2)->name, "NEW_NAME");
    // The stories have ids 1 to 4, so an update for id 42 matches nothing and reports false
    // instead of inserting.
    EXPECT_FALSE(service.UpdateData(StoryData{42, "a", "b"})) << "no row to write";
}

class GameDatabaseTest : public DataTest {};

TEST_F(GameDatabaseTest, OneInstanceSurvivesSceneLoadsAndDuplicatesDestroyThemselves) {
    GameDatabase* first = GameDatabase::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GameDatabase::Instance(), first);
    EXPECT_EQ(first->gameObject().scene(), &world().scenes().PersistentScene());
    engine::Ref<GameDatabase> duplicate = engine::GameObject::Create("Another")->AddComponent<GameDatabase>();
    // The duplicate needs a frame to remove itself; its Ref then turns empty, while the first
    // instance stays in place.
    RunFrames(1);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(GameDatabase::Instance(), first);
}

TEST_F(GameDatabaseTest, TheServiceOpensOnFirstUseAndClosesWhenTheApplicationQuits) {
    DataService& service = GameDatabase::Service();
    EXPECT_EQ(&GameDatabase::Service(), &service);
    EXPECT_TRUE(service.isOpen());
    EXPECT_TRUE(GameDatabase::Service().GetStageData(1, 1));
    // The connection closes within this call, with no frame in between. The service object itself
    // lives on, so references held by callers stay valid and their lookups report failure.
    engine().application().Quit();
    EXPECT_TRUE(log_.Contains("Closing connection"));
    EXPECT_FALSE(service.isOpen());
    EXPECT_FALSE(service.GetStageData(1, 1)) << "a closed connection finds nothing, without crashing";
    EXPECT_TRUE(service.GetStageData(1, 1).failed());
}

TEST_F(GameDatabaseTest, TheEditModeServiceIsASeparateConnectionAndWarnsDuringPlay) {
    auto editor = GameDatabase::GetDataServiceInEditMode();
    EXPECT_TRUE(log_.Contains("Do not call this in play mode", LogType::Error));
    ASSERT_TRUE(editor && editor->isOpen());
    EXPECT_NE(editor.get(), &GameDatabase::Service());
    // Story 4 has no stages, so (4, 1) is free. The game's own connection was opened by the line
    // above, before this write, and must still see the new row.
    auto added = editor->AddStageData(4, 1);
    ASSERT_TRUE(added);
    EXPECT_EQ(GameDatabase::Service().GetStageData(4, 1)->id, added->id) << "both see the same file";
}

}  // namespace
}  // namespace qm
