/*
 * Gives data tests a world of their own: a freshly written SQLite database, empty stores and
 * helpers that put further assets on disk. Set-up writes the database and clears the stores before
 * the engine starts, and tear-down clears the stores again before the engine goes. Other helpers
 * damage the database on purpose or read back what has been saved.
 */
#include "tests/data/DataFixture.h"

#include <SDL.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "analytics/DebugManager.h"
#include "analytics/FirebaseManager.h"
#include "data/GameDatabase.h"
#include "data/PlayerItem.h"
#include "data/User.h"
#include "engine/storage/Prefs.h"
#include "services/LocalizationTool/LocalizationController.h"

namespace qm::testing {

namespace fs = std::filesystem;

void DataTest::Configure(engine::EngineConfig& config) { config.assetsDir = assets_.str(); }

void DataTest::SetUp() {
    WriteDatabase(AssetPath("database.db"), 4, DefaultStages());
    ResetStores();
    HeadlessTest::SetUp();
}

void DataTest::TearDown() {
    ResetStores();
    HeadlessTest::TearDown();
}

// These stores are reached through static calls and outlive a single test, so what one test leaves
// in them would show up in the next.
void DataTest::ResetStores() {
    User::ResetForTests();
    GameDatabase::ResetForTests();
    PlayerItem::ResetForTests();
    localization::LocalizationController::ResetForTests();
    FirebaseManager::ResetForTests();
    DebugManager::ResetForTests();
}

// The number pairs are out of order on purpose of the lookup: 1,2 stands before 1,1, so attic gets
// id 1 and kitchen id 2, and sorting by id gives another order than sorting by the pairs.
std::vector<StageRow> DataTest::DefaultStages() {
    return {{1, 2, "attic"},  {1, 1, "kitchen"}, {1, 3, "garden"}, {1, 4, "cellar"}, {2, 1, "market"},
            {2, 3, "harbour"}, {2, 2, "beach"},  {3, 1, "camp"},   {3, 2, "forest"}};
}

void DataTest::WriteDatabase(const std::string& file, int stories, const std::vector<StageRow>& stages) {
    // An old file has to go first, or creating the tables would fail because they exist already. A
    // missing file is no error here.
    fs::remove(file);
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot make " + file);
    auto exec = [db](const std::string& sql) {
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    };
    exec("CREATE TABLE StoryData (id INTEGER, name TEXT, description TEXT)");
    exec("CREATE TABLE StageData (id INTEGER PRIMARY KEY AUTOINCREMENT, picture_name TEXT, story_id INTEGER, "
         "order_in_story INTEGER)");
    // DamageStageIndex finds the index by this name, so the two must change together.
    exec("CREATE INDEX StageData_story_order ON StageData (story_id, order_in_story)");
    for (int id = 1; id <= stories; ++id)
        exec("INSERT INTO StoryData VALUES (" + std::to_string(id) + ", 'STORY_NAME_" + std::to_string(id) +
             "', 'STORY_DESC_" + std::to_string(id) + "')");
    for (const auto& s : stages)
        exec("INSERT INTO StageData (picture_name, story_id, order_in_story) VALUES ('" + s.pictureName + "', " +
             std::to_string(s.storyId) + ", " + std::to_string(s.order) + ")");
    sqlite3_close(db);
}

// Spoils the index over the stages and leaves the tables' pages alone. SQLite itself is asked
// where the index lies, then the connection is closed and the page is overwritten directly in the
// file.
void DataTest::DamageStageIndex(const std::string& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + file);
    sqlite3_stmt* statement = nullptr;
    int root = 0;
    int pageSize = 0;
    if (sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'StageData_story_order'", -1,
                           &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        root = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        pageSize = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // Both values stay 0 when their query fails or finds no row, so one check covers either case.
    if (root <= 0 || pageSize <= 0) throw std::runtime_error("no stage index in " + file);
    // Opening for reading as well as writing keeps the rest of the file; output alone would empty
    // it.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    // SQLite numbers its pages from 1, so root page 5 with pages of 4096 bytes starts at byte
    // 16384.
    out.seekp(static_cast<std::streamoff>(root - 1) * pageSize);
    // No valid page of an index starts with this byte, so SQLite reports corruption once it reads
    // the page.
    out << std::string(static_cast<size_t>(pageSize), '\xff');
    // A new change counter makes an open connection drop the pages it has cached.
    out.seekg(24);
    unsigned char counter[4] = {};
    out.read(reinterpret_cast<char*>(counter), 4);
    // The counter is stored with its highest byte first, so this is the lowest one. From 255 it
    // wraps to 0 without a carry, which still differs from the old value.
    ++counter[3];
    out.seekp(24);
    out.write(reinterpret_cast<const char*>(counter), 4);
}

// Writes a one-colour page and an index that cuts it into sprites side by side. Three names at a
// width of 10 give a page 30 wide, with the third sprite at x 20.
void DataTest::WriteAtlas(const std::string& path, const std::vector<std::string>& names, int width, int height) {
    const fs::path index = AssetPath(path + ".json");
    fs::create_directories(index.parent_path());
    const int count = static_cast<int>(names.size());
    // Without names the page is still one sprite wide, as a surface of width 0 could hold no
    // picture.
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, width * std::max(1, count), height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 200, 120, 40, 255));
    // For the path "ui/icons" the page is icons_0.bmp, next to icons.json.
    const std::string pageName = index.stem().string() + "_0.bmp";
    SDL_SaveBMP(page, (index.parent_path() / pageName).string().c_str());
    SDL_FreeSurface(page);
    nlohmann::json sprites = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        sprites.push_back({{"name", names[static_cast<size_t>(i)]}, {"page", 0}, {"x", i * width}, {"y", 0},
                           {"w", width}, {"h", height}});
    std::ofstream(index) << nlohmann::json{{"pages", {pageName}}, {"sprites", sprites}}.dump();
}

void DataTest::WriteAsset(const std::string& path, const std::string& text) {
    const fs::path file = AssetPath(path);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Opens the preferences file anew instead of asking the running engine, so the answer is what was
// stored on disk. A missing key gives an empty string.
std::string DataTest::StoredPref(const std::string& key) const {
    engine::Prefs prefs(DataPath("prefs.json"));
    return prefs.GetString(key, "");
}

}  // namespace qm::testing
