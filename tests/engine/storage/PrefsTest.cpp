/*
 * Tests the key-value store kept in a JSON file, mostly for what survives damage. Values live in
 * memory and reach the disk on Save, which also keeps the previous file as a backup; building a
 * Prefs reads the file, sets damaged data aside and falls back to that backup. Most tests
 * therefore build a second Prefs on the same path to see what is really on disk. The last one
 * forks a child and kills it in the middle of saving to show that the file is replaced as a whole.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "tests/support/HeadlessTest.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives an empty string for a missing file as well as an empty one, so tests check existence
// separately where it matters.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

struct PrefsTest : ::testing::Test {
    // Echo is a global switch, so the destructor turns it back on for the tests that follow; the
    // expected errors are read through log instead.
    PrefsTest() { Log::SetEcho(false); }
    ~PrefsTest() override { Log::SetEcho(true); }
    testing::TempDir dir;
    // Built from dir, so it has to be declared after it: members are initialised in declaration
    // order.
    std::string file = (dir.path() / "prefs.json").string();
    testing::LogCapture log;
};

TEST_F(PrefsTest, ValuesKeepTheirTypeAcrossSaveAndLoad) {
    {
        Prefs p(file);
        // Quotes need escaping in JSON and the last two bytes are one UTF-8 character, so both
        // must come through a round trip unchanged.
        p.SetString("name", "Ada \"quoted\" \xc3\xa9");
        p.SetInt("coins", -42);
        p.SetFloat("volume", 0.25f);
        p.SetInt("overwritten", 1);
        // Setting a key again replaces its type along with its value.
        p.SetString("overwritten", "now a string");
        EXPECT_EQ(p.GetInt("coins"), -42);  // readable before any save
        ASSERT_TRUE(p.Save());
    }
    Prefs q(file);
    EXPECT_EQ(q.GetString("name"), "Ada \"quoted\" \xc3\xa9");
    EXPECT_EQ(q.GetInt("coins"), -42);
    EXPECT_FLOAT_EQ(q.GetFloat("volume"), 0.25f);
    EXPECT_EQ(q.GetString("overwritten"), "now a string");
    // A key of another type or a missing key gives the default.
    EXPECT_EQ(q.GetInt("name", 7), 7);
    EXPECT_EQ(q.GetString("coins", "d"), "d");
    EXPECT_EQ(q.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_FALSE(q.HasKey("missing"));

    // Pins the layout on disk, where each entry is an object with a type and a value; files
    // already saved depend on it.
    auto doc = nlohmann::json::parse(ReadFile(file));
    EXPECT_EQ(doc["coins"]["type"], "int");
    EXPECT_EQ(doc["coins"]["value"], -42);
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    EXPECT_FALSE(log.Contains("", LogType::Error));
}

TEST_F(PrefsTest, DeleteAndUnsavedChangesOnlyReachTheDiskOnSave) {
    Prefs p(file);
    p.SetInt("a", 1);
    p.SetInt("b", 2);
    ASSERT_TRUE(p.Save());
    p.DeleteKey("a");
    EXPECT_FALSE(p.HasKey("a"));
    // A fresh Prefs reads the file, where the key remains until the next Save.
    EXPECT_TRUE(Prefs(file).HasKey("a"));
    p.DeleteAll();
    EXPECT_FALSE(p.HasKey("b"));
    ASSERT_TRUE(p.Save());
    EXPECT_FALSE(Prefs(file).HasKey("b"));
    p.SetInt("c", 3);
    p.Load();  // drops what was not saved
    EXPECT_FALSE(p.HasKey("c"));
}

// Files beside the store whose name starts with prefix.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    // rfind limited to position 0 can only match at the start, which makes this a starts-with
    // test.
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
    return found;
}

// The keys stored in file that start with prefix.
std::vector<std::string> KeysStartingWith(const fs::path& file, const std::string& prefix) {
    std::vector<std::string> keys;
    const auto doc = nlohmann::json::parse(ReadFile(file));
    for (auto& [key, entry] : doc.items())
        if (key.rfind(prefix, 0) == 0) keys.push_back(key);
    return keys;
}

TEST_F(PrefsTest, AFileThatIsNotAJsonObjectIsKeptAsideWholeAndTheStoreStartsEmpty) {
    // The second and third are valid JSON but not objects; the fourth lacks only its closing
    // brace, and the coins entry inside it must still not be used.
    const std::string cases[] = {"{not json", "[1, 2, 3]", "\"text\"", R"({"coins": {"type": "int", "value": 5})", ""};
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        // Empties the folder, since a file set aside by the case before would make the count below
        // two.
        for (auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        WriteFile(file, text);
        log.Clear();
        Prefs p(file);
        EXPECT_FALSE(p.HasKey("coins"));
        EXPECT_TRUE(log.Contains("damaged", LogType::Error));
        const auto aside = FilesStartingWith(dir.path(), "prefs.json.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside.front()), text);
        // The damaged file is moved, not copied, so the next Save starts with no main file.
        EXPECT_FALSE(fs::exists(file));
        p.SetInt("coins", 9);
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(Prefs(file).GetInt("coins"), 9);
    }
}

// One entry that cannot be read must not cost the others, above all the progress record.
TEST_F(PrefsTest, AnEntryThatCannotBeReadIsKeptUnderADatedKeyAndEveryOtherEntryIsKept) {
    // Already escaped, because it is pasted between quotes as a JSON string; reading it back gives
    // the text without the backslashes.
    const std::string progress = R"({\"version\":\"23\",\"stagesPlayed\":41})";
    const struct {
        const char* name;
        // Raw JSON pasted in as the value of VibrateSetting. The file as a whole stays valid, so
        // only this entry may be rejected; 4294967296 is 2^32, too big for a 32-bit int.
        std::string entry;
    } cases[] = {
        {"an int holding text", R"({"type": "int", "value": "on"})"},
        {"an int out of range", R"({"type": "int", "value": 4294967296})"},
        {"an int holding a fraction", R"({"type": "int", "value": 1.5})"},
        {"an unknown type", R"({"type": "colour", "value": 1})"},
        {"no type", R"({"value": 1})"},
        {"a bare value", "5"},
        {"nested too deep", R"({"type": "string", "value": [[["x"]]]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        WriteFile(file, R"({"USER_DATA": {"type": "string", "value": ")" + progress + R"("},
                            "VibrateSetting": )" + c.entry + R"(,
                            "BGM_VOLUME": {"type": "float", "value": 0.5}})");
        log.Clear();
        Prefs p(file);
        EXPECT_EQ(p.GetString("USER_DATA"), R"({"version":"23","stagesPlayed":41})");
        EXPECT_FLOAT_EQ(p.GetFloat("BGM_VOLUME"), 0.5f);
        EXPECT_FALSE(p.HasKey("VibrateSetting"));
        EXPECT_TRUE(log.Contains("entry \"VibrateSetting\"", LogType::Error));
        EXPECT_TRUE(fs::exists(file)) << "an intact file stays where it is";
        ASSERT_TRUE(p.Save());
        // The entry moves to a new key made of its old name, the infix and a suffix, so the search
        // goes by prefix.
        const auto kept = KeysStartingWith(file, std::string("VibrateSetting") + Prefs::kDamagedInfix);
        ASSERT_EQ(kept.size(), 1u);
        Prefs reread(file);
        // The entry is kept as a string holding its JSON text; both sides are parsed so that
        // spacing makes no difference.
        EXPECT_EQ(nlohmann::json::parse(reread.GetString(kept.front())), nlohmann::json::parse(c.entry));
        EXPECT_EQ(reread.GetString("USER_DATA"), p.GetString("USER_DATA"));
    }
}

TEST_F(PrefsTest, ADamagedFileIsReplacedByTheBackupOfTheSaveBeforeIt) {
    {
        Prefs p(file);
        p.SetString("USER_DATA", "earned");
        ASSERT_TRUE(p.Save());
        EXPECT_FALSE(fs::exists(p.backupPath())) << "nothing to back up before the first save";
        // The second Save copies the file holding only USER_DATA to the backup before writing
        // coins, so the backup is one save behind.
        p.SetInt("coins", 2);
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(Prefs(p.backupPath()).GetInt("coins", -1), -1) << "the backup is the file before the last save";
    }
    WriteFile(file, "{\"USER_DATA\": {\"type\": \"str");  // cut short
    log.Clear();
    Prefs p(file);
    EXPECT_EQ(p.GetString("USER_DATA"), "earned");
    EXPECT_TRUE(log.Contains("read the backup", LogType::Warning));
    EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.json.damaged-").size(), 1u);

    // Killed before anything was saved: the next start reads the backup again.
    Prefs again(file);
    EXPECT_EQ(again.GetString("USER_DATA"), "earned");
    // With no main file to copy, this Save must leave the existing backup as it is.
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(Prefs(file).GetString("USER_DATA"), "earned");
    EXPECT_EQ(Prefs(again.backupPath()).GetString("USER_DATA"), "earned") << "the older backup was not lost";

    // With the backup damaged as well, the store starts empty and says so.
    WriteFile(file, "garbage");
    WriteFile(again.backupPath(), "garbage too");
    log.Clear();
    EXPECT_FALSE(Prefs(file).HasKey("USER_DATA"));
    EXPECT_TRUE(log.Contains("no usable backup", LogType::Error));
}

TEST_F(PrefsTest, SizeAndDepthAreCapped) {
    // A huge file is refused before it is read.
    {
        std::ofstream out(file, std::ios::binary);
        out << R"({"a": {"type": "string", "value": ")";
        // The value alone is as long as the cap, so the JSON around it pushes the file over.
        out << std::string(Prefs::kMaxFileBytes, 'x') << "\"}}";
    }
    log.Clear();
    EXPECT_FALSE(Prefs(file).HasKey("a"));
    EXPECT_TRUE(log.Contains("too large", LogType::Error));

    // Millions of levels deep: that entry goes aside in a copy of the file, the others stay.
    for (auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
    // Two brackets a level make ten million bytes, which must stay below kMaxFileBytes; otherwise
    // the file would be refused for its size and USER_DATA lost with it.
    const size_t depth = 5'000'000;
    WriteFile(file, R"({"USER_DATA": {"type": "string", "value": "earned"}, "deep": )" + std::string(depth, '[') +
                        std::string(depth, ']') + "}");
    log.Clear();
    Prefs p(file);
    EXPECT_EQ(p.GetString("USER_DATA"), "earned");
    EXPECT_FALSE(p.HasKey("deep"));
    EXPECT_TRUE(log.Contains("entry \"deep\"", LogType::Error));
    EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.json.damaged-").size(), 1u) << "too big to keep under a key";
    ASSERT_TRUE(p.Save());
    // The deep entry is gone from the saved file, which now holds little more than USER_DATA.
    EXPECT_LT(fs::file_size(file), size_t{1024});

    // A store that would write a file the next start refuses is not saved.
    p.SetString("huge", std::string(Prefs::kMaxFileBytes, 'y'));
    EXPECT_FALSE(p.Save());
    EXPECT_TRUE(log.Contains("not saved", LogType::Error));
    // The refused save leaves the last good file in place.
    EXPECT_EQ(Prefs(file).GetString("USER_DATA"), "earned");
}

TEST_F(PrefsTest, ATemporaryFileLeftByAKilledSaveIsRemoved) {
    WriteFile(file, R"({"coins": {"type": "int", "value": 4}})");
    // Cut off in the middle, as an interrupted write would leave it; its content must not be used
    // in place of the main file.
    WriteFile(file + ".tmp", R"({"coins": {"ty)");
    Prefs p(file);
    EXPECT_EQ(p.GetInt("coins"), 4);
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(PrefsTest, SaveIntoAnUnwritableFolderFailsWithAnErrorAndKeepsTheValues) {
    // Folders cannot be created under /proc, so saving fails whatever rights the test runs with.
    Prefs p("/proc/no-such-folder/prefs.json");
    p.SetInt("coins", 3);
    EXPECT_FALSE(p.Save());
    EXPECT_TRUE(log.Contains("prefs: cannot", LogType::Error));
    EXPECT_EQ(p.GetInt("coins"), 3);
}

// A child saves increasing values and reports each one after Save returns; it is killed at
// random instants. The file must always parse and hold the last reported value or the next.
TEST_F(PrefsTest, KillDuringSaveLeavesTheOldOrTheNewFile) {
    // A fixed seed repeats the same delays on each run, though where a kill lands still depends on
    // scheduling.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    for (int round = 0; round < 200; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // Gives each round its own range of values, so a number left by an earlier round cannot
        // pass as this one's. The last round starts at 199000000, which fits an int.
        int start = round * 1000000;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never returns to the test framework: it loops until killed or leaves by _exit,
        // which skips destructors and so does not delete the folder the parent still uses.
        if (child == 0) {
            ::close(fds[0]);
            Prefs p(file);
            for (int v = start;; ++v) {
                p.SetInt("counter", v);
                // The length runs from 0 to 4095 as v grows, so successive files differ in size
                // and a mix of two would be likely to show.
                p.SetString("padding", std::string(static_cast<size_t>(v % 4096), 'x'));
                if (!p.Save()) ::_exit(1);
                // Sent only after Save has returned, so each value in the pipe stands for a
                // finished save.
                if (::write(fds[1], &v, sizeof v) != sizeof v) ::_exit(1);
            }
        }
        ::close(fds[1]);
        // Kill only once saving is under way, at a random instant of the loop.
        int last = -1, v = 0;
        // Waits for the first report. The parent has closed its own write end, so a child that
        // dies early ends this read instead of leaving it blocked.
        if (::read(fds[0], &v, sizeof v) == sizeof v) last = v;
        ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(child, SIGKILL);
        // The child is reaped first and the pipe drained after, so last ends as the final value it
        // reported; the drain stops because no write end is open any more.
        int status = 0;
        ::waitpid(child, &status, 0);
        while (::read(fds[0], &v, sizeof v) == sizeof v) last = v;
        ::close(fds[0]);

        ASSERT_GE(last, start) << "the child never saved";
        ASSERT_TRUE(fs::exists(file)) << "an acknowledged save is missing";
        // The false turns exceptions off, so broken text gives a discarded value and the round can
        // be reported.
        auto doc = nlohmann::json::parse(ReadFile(file), nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << "round " << round;
        int stored = doc["counter"]["value"].get<int>();
        // One ahead is allowed because the kill can fall between the file's replacement and the
        // report: with 5000017 reported last, the file may already hold 5000018.
        ASSERT_TRUE(stored == last || stored == last + 1) << "stored " << stored << " acknowledged " << last;
    }
}

}  // namespace
}  // namespace engine
