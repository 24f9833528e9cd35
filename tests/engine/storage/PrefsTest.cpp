#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "tests/support/HeadlessTest.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

struct PrefsTest : ::testing::Test {
    PrefsTest() { Log::SetEcho(false); }
    ~PrefsTest() override { Log::SetEcho(true); }
    testing::TempDir dir;
    std::string file = (dir.path() / "prefs.json").string();
    testing::LogCapture log;
};

TEST_F(PrefsTest, ValuesKeepTheirTypeAcrossSaveAndLoad) {
    {
        Prefs p(file);
        p.SetString("name", "Ada \"quoted\" \xc3\xa9");
        p.SetInt("coins", -42);
        p.SetFloat("volume", 0.25f);
        p.SetInt("overwritten", 1);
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
    EXPECT_TRUE(Prefs(file).HasKey("a"));
    p.DeleteAll();
    EXPECT_FALSE(p.HasKey("b"));
    ASSERT_TRUE(p.Save());
    EXPECT_FALSE(Prefs(file).HasKey("b"));
    p.SetInt("c", 3);
    p.Load();  // drops what was not saved
    EXPECT_FALSE(p.HasKey("c"));
}

TEST_F(PrefsTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string cases[] = {
        "{not json",
        "[1, 2, 3]",
        R"({"coins": 5})",
        R"({"coins": {"type": "int", "value": "five"}})",
        R"({"coins": {"type": "colour", "value": 1}})",
        "",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        for (auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        WriteFile(file, text);
        log.Clear();
        Prefs p(file);
        EXPECT_FALSE(p.HasKey("coins"));
        EXPECT_TRUE(log.Contains("damaged", LogType::Error));
        int aside = 0;
        for (auto& e : fs::directory_iterator(dir.path())) {
            auto name = e.path().filename().string();
            if (name.rfind("prefs.json.damaged-", 0) == 0) {
                ++aside;
                EXPECT_EQ(ReadFile(e.path()), text);
            }
        }
        EXPECT_EQ(aside, 1);
        EXPECT_FALSE(fs::exists(file));
        p.SetInt("coins", 9);
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(Prefs(file).GetInt("coins"), 9);
    }
}

TEST_F(PrefsTest, SaveIntoAnUnwritableFolderFailsWithAnErrorAndKeepsTheValues) {
    Prefs p("/proc/no-such-folder/prefs.json");
    p.SetInt("coins", 3);
    EXPECT_FALSE(p.Save());
    EXPECT_TRUE(log.Contains("prefs: cannot", LogType::Error));
    EXPECT_EQ(p.GetInt("coins"), 3);
}

// A child saves increasing values and reports each one after Save returns; it is killed at
// random instants. The file must always parse and hold the last reported value or the next.
TEST_F(PrefsTest, KillDuringSaveLeavesTheOldOrTheNewFile) {
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    for (int round = 0; round < 200; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        int start = round * 1000000;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            Prefs p(file);
            for (int v = start;; ++v) {
                p.SetInt("counter", v);
                p.SetString("padding", std::string(static_cast<size_t>(v % 4096), 'x'));
                if (!p.Save()) ::_exit(1);
                if (::write(fds[1], &v, sizeof v) != sizeof v) ::_exit(1);
            }
        }
        ::close(fds[1]);
        // Kill only once saving is under way, at a random instant of the loop.
        int last = -1, v = 0;
        if (::read(fds[0], &v, sizeof v) == sizeof v) last = v;
        ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        while (::read(fds[0], &v, sizeof v) == sizeof v) last = v;
        ::close(fds[0]);

        ASSERT_GE(last, start) << "the child never saved";
        ASSERT_TRUE(fs::exists(file)) << "an acknowledged save is missing";
        auto doc = nlohmann::json::parse(ReadFile(file), nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << "round " << round;
        int stored = doc["counter"]["value"].get<int>();
        ASSERT_TRUE(stored == last || stored == last + 1) << "stored " << stored << " acknowledged " << last;
    }
}

}  // namespace
}  // namespace engine
