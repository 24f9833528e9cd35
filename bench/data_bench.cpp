// Content and progress data: opening the content database with its first query (a restart on
// the same version, so no copy; the damage check included), the damage check alone, and
// saving a realistic progress record, sync included.
// The save benchmark reports the 99th percentile of single saves as p99_ms.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/Files.h"
#include "data/DataService.h"
#include "data/GameDatabase.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace {

namespace fs = std::filesystem;

// A folder that goes with the benchmark.
struct ScratchFolder {
    ScratchFolder() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("qm-bench-" + std::to_string(rd()));
        fs::create_directories(path / "assets");
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// The shipped shape: seven stories of twelve stages.
void WriteContentDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE StoryData (id INTEGER, name TEXT, description TEXT);"
                 "CREATE TABLE StageData (id INTEGER PRIMARY KEY AUTOINCREMENT, picture_name TEXT, story_id INTEGER,"
                 " order_in_story INTEGER);"
                 "CREATE INDEX StageData_story_order ON StageData (story_id, order_in_story);",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int story = 1; story <= 7; ++story) {
        const std::string s = std::to_string(story);
        sqlite3_exec(db, ("INSERT INTO StoryData VALUES (" + s + ", 'STORY_NAME_" + s + "', 'STORY_DESC_" + s + "')").c_str(),
                     nullptr, nullptr, nullptr);
        for (int order = 1; order <= 12; ++order)
            sqlite3_exec(db,
                         ("INSERT INTO StageData (picture_name, story_id, order_in_story) VALUES ('story" + s +
                          "_picture" + std::to_string(order) + "', " + s + ", " + std::to_string(order) + ")")
                             .c_str(),
                         nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

std::unique_ptr<engine::Engine> MakeEngine(const ScratchFolder& folder) {
    engine::Log::SetEcho(false);
    engine::EngineConfig config;
    config.headless = true;
    config.render = false;
    config.dataDir = (folder.path / "data").string();
    config.assetsDir = (folder.path / "assets").string();
    return std::make_unique<engine::Engine>(config);
}

void BM_DatabaseOpenAndFirstQuery(benchmark::State& state) {
    ScratchFolder folder;
    WriteContentDatabase(folder.path / "assets" / "database.db");
    auto engine = MakeEngine(folder);
    { qm::DataService install(qm::GameDatabase::databaseName); }  // the earlier run that copied it
    for (auto _ : state) {
        qm::DataService service(qm::GameDatabase::databaseName);
        auto story = service.GetStoryData(1);
        benchmark::DoNotOptimize(story);
    }
}
BENCHMARK(BM_DatabaseOpenAndFirstQuery)->Unit(benchmark::kMicrosecond);

// The share of the open that the damage check takes: PRAGMA quick_check alone, on a fresh
// connection each time, as at open.
void BM_DatabaseQuickCheck(benchmark::State& state) {
    ScratchFolder folder;
    const std::string file = (folder.path / "database.db").string();
    WriteContentDatabase(file);
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
        const int rc = sqlite3_step(statement);
        benchmark::DoNotOptimize(rc);
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_DatabaseQuickCheck)->Unit(benchmark::kMicrosecond);

// Every story touched, a dozen stages each, one stage in play with 20 finds; the store also
// holds the usual settings.
void FillRealisticRecord() {
    for (int story = 1; story <= 7; ++story) {
        qm::User::UnlockStory(story);
        for (int order = 1; order <= 12; ++order) {
            qm::StageSaveData& stage = qm::User::GetStageSave(story, order, (story - 1) * 12 + order);
            stage.isCompleted = story < 7;
            stage.isUnlocked = true;
            stage.timePlayed = 123.4;
        }
    }
    qm::StageSaveData& current = qm::User::GetStageSave(7, 3, 75);
    current.isCompleted = false;
    for (int i = 0; i < 20; ++i) current.AddToFoundHiddenObjects("hidden object number " + std::to_string(i));
    qm::User::data().stagesPlayed = 80;
    qm::User::AddHint(3);
    qm::User::SetNextFreeHintTime();
    engine::Prefs& prefs = engine::Engine::Current().prefs();
    prefs.SetString("PP_KEY_LANGUAGE", "English");
    prefs.SetFloat("BGM_VOLUME", 0.8f);
    prefs.SetFloat("SFX_VOLUME", 1.0f);
    prefs.SetInt("VibrateSetting", 1);
    prefs.SetInt("OPEN_COUNT", 12);
}

void BM_UserSave(benchmark::State& state) {
    ScratchFolder folder;
    WriteContentDatabase(folder.path / "assets" / "database.db");
    auto engine = MakeEngine(folder);
    qm::User::ResetForTests();
    qm::GameDatabase::ResetForTests();
    FillRealisticRecord();
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool saved = qm::User::Save();
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!saved) state.SkipWithError("the save failed");
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["p50_ms"] = samples[samples.size() / 2];
        state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
        state.counters["record_bytes"] = static_cast<double>(qm::User::DataToString().size());
    }
    qm::User::ResetForTests();
    qm::GameDatabase::ResetForTests();
}
BENCHMARK(BM_UserSave)->Unit(benchmark::kMillisecond)->Iterations(500);

// The floor under any durable save on this disk: the same bytes written, synced, renamed and
// the folder synced, with no serialising. Measured in the same run as BM_UserSave.
void BM_DurableWriteFloor(benchmark::State& state) {
    ScratchFolder folder;
    const std::string bytes(14000, 'x');
    const std::string file = (folder.path / "floor.json").string();
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine::Files::WriteFileAtomic(file, bytes);
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["p50_ms"] = samples[samples.size() / 2];
        state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    }
}
BENCHMARK(BM_DurableWriteFloor)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace
