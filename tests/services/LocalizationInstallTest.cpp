/*
 * Tests how the packed localisation database gets into the data folder and is opened there. The
 * install reads the package on a thread of its own while frames run, so the tests start it, step
 * frames until it has finished or given up, and then look at texts, files, the log and the stored
 * version. That version decides whether an existing copy is used or replaced. Some tests go
 * through the controller, others build the data service directly with a reader they control. The
 * last test covers the font file chosen for each language.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/FontLibrary.h"
#include "services/LocalizationTool/DataService.h"
#include "services/LocalizationTool/LT_Setting.h"
#include "tests/services/LocalizationFixture.h"

namespace qm::localization::testing {
namespace {

using engine::LogType;

// A component only to own install tasks in the tests that drive DataService directly.
class TaskOwner : public engine::Component {};

TEST_F(LocalizationTest, FirstLaunchShowsKeysUntilTheCopyIsInstalled) {
    // This first lookup is what creates the manager and starts the install; until the database is
    // open, a key is answered with itself.
    EXPECT_EQ(LocalizationController::Localize("HELLO"), "HELLO");
    EXPECT_TRUE(log_.Contains("ServiceSQLConnection is not ready yet.", LogType::Error));
    EXPECT_TRUE(log_.Contains("Localize database: app:1.0.0 update:True"));
    EXPECT_TRUE(log_.Contains("Database not in Persistent path"));

    ASSERT_TRUE(WaitInstalled());
    EXPECT_TRUE(log_.Contains("Database written"));
    EXPECT_TRUE(log_.Contains("Final PATH: " + LocalCopy().string()));
    // The stored version marks the copy as belonging to this release, so the next start can open
    // it without another install.
    EXPECT_EQ(engine().prefs().GetString(DataService::kVersionKey), engine().application().version());
    EXPECT_EQ(LocalizationController::GetString("HELLO", "French"), "Bonjour");
    // The database holds a backslash followed by an n; reading turns the two characters into a
    // real line break.
    EXPECT_EQ(LocalizationController::GetString("LINES", "English"), "one\ntwo");

    // One back end per process: a second manager removes its own object.
    auto* second = engine::GameObject::Create("Second");
    // The Ref turns false once the object is destroyed, which the raw pointer could not show.
    engine::Ref<engine::GameObject> secondRef(second);
    second->AddComponent<SQLDataManager>();
    RunFrames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(LocalizationController::GetString("HELLO", "Vietnamese"), "Xin chào");
}

TEST_F(LocalizationTest, CurrentCopyOpensAtOnceAndAnOldVersionIsReplaced) {
    // The text differs from the packed "Hello", so the answer tells which of the two databases is
    // open.
    WriteLocalizeDb(LocalCopy(), {{"HELLO", {{"english", "Old hello"}}}});
    engine().prefs().SetString(DataService::kVersionKey, engine().application().version());
    const std::string halfWritten = LocalCopy().string() + ".tmp";  // left by an install that was killed
    std::ofstream(halfWritten) << "SQLite format 3";
    {
        auto* owner = engine::GameObject::Create("Owner")->AddComponent<TaskOwner>();
        DataService current("localize.db", *owner);
        // The leftover goes away in the constructor, even though this start installs nothing.
        EXPECT_FALSE(std::filesystem::exists(halfWritten));
        // With a matching version the connection is there straight after construction, with no
        // frame in between.
        ASSERT_NE(current.Connection(), nullptr);
        EXPECT_FALSE(current.installing());
        EXPECT_EQ(current.Connection()->Find("HELLO")->GetString("English"), "Old hello");
        EXPECT_TRUE(log_.Contains("update:False"));
    }
    // The service above is gone by now, so the file is not held open when the controller's own
    // manager finds the older version and replaces it.
    engine().prefs().SetString(DataService::kVersionKey, "0.9.0");
    EXPECT_EQ(LocalizationController::GetString("HELLO", "English"), "HELLO");  // installing
    ASSERT_TRUE(WaitInstalled());
    EXPECT_EQ(LocalizationController::GetString("HELLO", "English"), "Hello");
    EXPECT_EQ(engine().prefs().GetString(DataService::kVersionKey), "1.0.0");
}

TEST_F(LocalizationTest, DamagedCurrentCopyIsInstalledAgain) {
    auto notADatabase = [](const std::filesystem::path& f) {
        std::ofstream(f) << "this is no database, just text that is long enough to look like a header";
    };
    // A valid SQLite file with the right table but one language column. It opens without trouble,
    // so the damage shows up only when the columns are checked.
    auto missingColumns = [](const std::filesystem::path& f) {
        sqlite3* db = nullptr;
        sqlite3_open(f.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE LocalizeData (key TEXT, english TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    // The plus turns each lambda into a plain function pointer. Without it the two would have
    // different types and could not share one list.
    for (auto damage : {+notADatabase, +missingColumns}) {
        LocalizationController::ResetForTests();
        std::filesystem::remove(LocalCopy());
        damage(LocalCopy());
        // The version says the copy is current, so nothing but its damaged content can bring about
        // a new install.
        engine().prefs().SetString(DataService::kVersionKey, engine().application().version());
        log_.Clear();
        // Asking for the manager is enough to open the database; no text has to be looked up.
        LocalizationController::SqlDataManager();
        EXPECT_TRUE(log_.Contains("is damaged; installing the packed copy again", LogType::Error));
        ASSERT_TRUE(WaitInstalled());
        EXPECT_EQ(LocalizationController::GetString("HELLO", "French"), "Bonjour");
        // Destruction takes effect as the frame runs, so one frame is needed before the next round
        // can start with a manager of its own.
        engine::GameObject::Destroy(&SQLDataManager::instance()->gameObject());
        RunFrames(1);
    }
}

// The package read hangs until released; the install gives up after its budget.
struct HeldRead {
    // The flag is shared because the reading thread may outlive this object; the reader holds its
    // own reference and never looks at a destroyed flag.
    std::shared_ptr<std::atomic<bool>> release = std::make_shared<std::atomic<bool>>(false);
    // Lets a read that is still waiting finish, so its thread does not spin until the process
    // ends.
    ~HeldRead() { release->store(true); }
    DataService::PackageReader Reader() const {
        return [release = release](const std::string& path) {
            while (!release->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return DataService::ReadFile(path);
        };
    }
};

TEST_F(LocalizationTest, ReadThatOutlastsTheBudgetWritesNothingAndKeepsTheOldCopy) {
    struct Case {
        bool oldCopy;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldCopy ? "with an old copy" : "first launch");
        std::filesystem::remove(LocalCopy());
        if (c.oldCopy) WriteLocalizeDb(LocalCopy(), {{"HELLO", {{"english", "Old hello"}}}});
        // An older version forces the install even when a copy exists; in the other case the
        // missing file does so.
        engine().prefs().SetString(DataService::kVersionKey, "0.9.0");
        // Declared before the service and therefore destroyed after it: the read stays stuck for
        // the service's whole life and is released afterwards.
        HeldRead held;
        auto* owner = engine::GameObject::Create("Owner")->AddComponent<TaskOwner>();
        const auto start = std::chrono::steady_clock::now();
        // The second value is the budget in seconds, 0.4, which the check for 400 ms below relies
        // on.
        DataService service("localize.db", *owner, {held.Reader(), 0.4});
        RunSeconds(1.0);  // game time runs far ahead of the wall clock here: the budget is real time
        EXPECT_TRUE(service.installing());
        // The old copy is not offered while the install is still running, even when there is one.
        EXPECT_EQ(service.Connection(), nullptr);
        // Frames pace themselves on the wall clock, which the budget counts: an optimised
        // build runs a million bare frames faster than the budget runs out.
        const auto paced = [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return !service.installing();
        };
        // Every frame sleeps for at least 1 ms, so 10,000 frames last 10 s or more, many times the
        // budget.
        ASSERT_TRUE(RunUntil(paced, 10'000));
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
        EXPECT_TRUE(log_.Contains("reading the packed copy timed out", LogType::Error));
        EXPECT_FALSE(std::filesystem::exists(LocalCopy().string() + ".tmp"));
        EXPECT_EQ(engine().prefs().GetString(DataService::kVersionKey), "0.9.0");  // retried next start
        // After giving up, the service falls back to the old copy, so a player keeps older texts
        // instead of bare keys. On a first launch there is nothing to fall back to.
        if (c.oldCopy) {
            ASSERT_NE(service.Connection(), nullptr);
            EXPECT_EQ(service.Connection()->Find("HELLO")->GetString("English"), "Old hello");
        } else {
            EXPECT_EQ(service.Connection(), nullptr);
            EXPECT_FALSE(std::filesystem::exists(LocalCopy()));
        }
        engine::GameObject::Destroy(&owner->gameObject());
        RunFrames(1);
        // The second case has to log its own timeout; the message of the first would satisfy the
        // check.
        log_.Clear();
    }
}

TEST_F(LocalizationTest, PackageThatIsNotADatabaseIsNotInstalled) {
    auto* owner = engine::GameObject::Create("Owner")->AddComponent<TaskOwner>();
    // The read itself succeeds and gives 200 bytes, so the refusal has to come from looking at the
    // content.
    DataService service("localize.db", *owner, {[](const std::string&) {
        return std::optional<std::vector<uint8_t>>(std::vector<uint8_t>(200, 'x'));
    }});
    ASSERT_TRUE(RunUntil([&] { return !service.installing(); }, 1'000'000));
    EXPECT_TRUE(log_.Contains("is not a database", LogType::Error));
    EXPECT_FALSE(std::filesystem::exists(LocalCopy()));
    // With no version stored, the next start tries the install again.
    EXPECT_FALSE(engine().prefs().HasKey(DataService::kVersionKey));
}

TEST_F(LocalizationTest, DatabaseNameCannotLeaveTheDataFolder) {
    auto* owner = engine::GameObject::Create("Owner")->AddComponent<TaskOwner>();
    DataService service("../escape.db", *owner);
    EXPECT_TRUE(log_.Contains("bad database name '../escape.db'", LogType::Error));
    // The bad name is not merely refused: the service goes on with the usual file in the data
    // folder.
    EXPECT_EQ(service.targetPath(), LocalCopy().string());
}

TEST_F(LocalizationTest, ContentToolingInsertsAndUpdatesRows) {
    // The controller hands out the general interface; the service access and the tooling calls
    // used below belong to the concrete class.
    auto* manager = dynamic_cast<SQLDataManager*>(LocalizationController::SqlDataManager());
    ASSERT_NE(manager, nullptr);
    LocalizeData row;
    // The key carries a quote and a statement of its own. It has to be stored as plain text:
    // pasted into the SQL, it would end the string early. The lookup of "HELLO" further down shows
    // that the table is still there.
    row.key = "NEW'; DROP TABLE LocalizeData; --";
    row.Set("English", "Fresh");
    // The install runs on a thread of its own and may already be done on a fast run.
    const bool openAlready = manager->dataService() && !manager->dataService()->installing();
    manager->AddLocalizeData(row);  // not open yet, as a rule
    EXPECT_TRUE(openAlready || log_.Contains("ServiceSQLConnection is not ready yet.", LogType::Error));
    ASSERT_TRUE(WaitInstalled());
    // If the first call already stored the row, this one meets its own key again, and the update
    // below has to work either way.
    manager->AddLocalizeData(row);
    row.Set("French", "Neuf");
    EXPECT_TRUE(manager->dataService()->UpdateData(row));
    EXPECT_EQ(LocalizationController::GetString(row.key, "French"), "Neuf");
    EXPECT_EQ(LocalizationController::GetString("HELLO", "French"), "Bonjour");

    // In play mode this logs an error but still returns a service with an open connection.
    auto separate = manager->GetDataServiceInEditMode();
    EXPECT_TRUE(log_.Contains("Do not call this in play mode", LogType::Error));
    ASSERT_NE(separate->Connection(), nullptr);

    manager->OnApplicationQuit();
    EXPECT_TRUE(log_.Contains("Closing connection"));
    // After quitting, the connection is closed and a lookup gives the key again, as it did before
    // the install.
    EXPECT_EQ(LocalizationController::GetString("HELLO", "French"), "HELLO");
}

}  // namespace
}  // namespace qm::localization::testing

namespace qm::localization::testing {
namespace {

TEST_F(LocalizationTest, EachLanguageDrawsWithItsOwnFontFile) {
    // The packed fonts, as the bake lays them out; the settings asset is absent, so the
    // built-in table (the same one the bake writes) applies, with a logged error.
    std::filesystem::create_directories(package_.path() / "Fonts");
    // One letter is enough as content, because the test compares paths and opens no font.
    for (auto& [name, face] : LT_Setting::Defaults().fontFiles) std::ofstream(package_.path() / "Fonts" / face.file) << "x";
    std::pair<const char*, const char*> cases[] = {
        {"Thai", "NotoSansThai-Regular.ttf"},   {"Arabic", "NotoSansArabic-Regular.ttf"},
        {"Hebrew", "DejaVuSans.ttf"},           {"Japanese", "NotoSansCJK-Regular.ttc"},
        {"Korean", "NotoSansCJK-Regular.ttc"},  {"Vietnamese", "NotoSans-Regular.ttf"},
        {"Russian", "NotoSans-Regular.ttf"},    {"English", "NotoSans-Regular.ttf"},
    };
    for (auto [language, file] : cases) {
        // Setting the language alone has to change what "Default" resolves to. Japanese and Korean
        // give the same path here, since they share a collection and Resolve returns no face.
        LocalizationController::SetLanguage(language);
        EXPECT_EQ(engine::FontLibrary::Shared().Resolve("Default"), package_.str() + "/Fonts/" + file) << language;
    }
    EXPECT_TRUE(log_.Contains("'LocalizationTool Settings' missing or unreadable", LogType::Error));
}

}  // namespace
}  // namespace qm::localization::testing
