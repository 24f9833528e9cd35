#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "data/GameDatabase.h"
#include "data/User.h"
#include "data/UserDataJson.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "tests/support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The child: plays forever, saving after every find and acknowledging each save that
// returned with the hint count it holds.
[[noreturn]] void PlayAndSave(const std::string& dataDir, int ackFd) {
    engine::Log::SetEcho(false);
    engine::EngineConfig config;
    config.dataDir = dataDir;
    config.assetsDir = dataDir + "/no-assets";
    config.render = false;
    engine::Engine engine(config);
    User::ResetForTests();
    GameDatabase::ResetForTests();
    for (int i = 0;; ++i) {
        StageSaveData& stage = User::GetStageSave(1 + i % 7, 1, 10 + i % 7);
        if (stage.foundHiddenObjects.size() >= 20) stage.ResetFoundObjects();
        stage.AddToFoundHiddenObjects("hidden object " + std::to_string(stage.foundHiddenObjects.size()));
        int& hints = User::data().itemsOwned["1"];
        ++hints;
        if (User::Save()) {
            const int32_t acknowledged = hints;
            if (::write(ackFd, &acknowledged, sizeof acknowledged) != sizeof acknowledged) ::_exit(3);
        }
    }
}

// Reads acknowledgements until the deadline or the end of the pipe (or, with firstOnly,
// the first one); keeps the last. With drain, reads everything already in the pipe.
void ReadAcks(int fd, Clock::time_point until, int32_t& last, bool& any, bool firstOnly = false,
              bool drain = false) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::max<long long>(0, left))) <= 0) return;
        int32_t value = 0;
        const ssize_t n = ::read(fd, &value, sizeof value);
        if (n <= 0) return;
        if (n == sizeof value) {
            last = value;
            any = true;
            if (firstOnly) return;
        }
        if (!drain && Clock::now() >= until) return;
    }
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(UserKillTest, EveryReloadAfterAKillParsesAndHoldsTheLastAcknowledgedSave) {
    engine::testing::TempDir dir;
    const fs::path prefsFile = dir.path() / "prefs.json";
    std::mt19937 random(20261222);
    constexpr int kRounds = 300;
    int32_t held = 0;  // the hint count on disk after the previous round
    int roundsWithAcks = 0;
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            PlayAndSave(dir.str(), fds[1]);
        }
        ::close(fds[1]);
        int32_t last = held;
        bool any = false;
        // Most kills land among the saves; some during start-up and the first load.
        if (round % 4 != 0) ReadAcks(fds[0], Clock::now() + std::chrono::seconds(20), last, any, true);
        ReadAcks(fds[0], Clock::now() + std::chrono::microseconds(random() % 20000), last, any);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ReadAcks(fds[0], Clock::now(), last, any, false, true);  // all acknowledgements already sent
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child ended by itself, status " << status;
        roundsWithAcks += any;

        const std::string text = ReadFile(prefsFile);
        if (text.empty() && held == 0) continue;  // killed before its first save ever
        const auto prefs = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(prefs.is_discarded()) << "round " << round << ": the preference file is damaged";
        ASSERT_TRUE(prefs.contains(User::PREF_USER_DATA)) << "round " << round;
        std::string error;
        const auto record = UserDataJson::Parse(prefs[User::PREF_USER_DATA]["value"].get<std::string>(), error);
        ASSERT_TRUE(record) << "round " << round << ": " << error;
        const int32_t onDisk = record->itemsOwned.count("1") ? record->itemsOwned.at("1") : 0;
        // The save in flight at the kill may or may not have landed; nothing acknowledged is lost.
        ASSERT_TRUE(onDisk == last || onDisk == last + 1)
            << "round " << round << ": on disk " << onDisk << ", last acknowledged " << last;
        held = onDisk;
    }
    EXPECT_GT(roundsWithAcks, kRounds / 2) << "most rounds should kill a child in the middle of its saves";
    EXPECT_GT(held, kRounds);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace qm
