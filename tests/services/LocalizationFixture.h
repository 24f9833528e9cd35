#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/LocalizationTool/LocalizationController.h"
#include "services/LocalizationTool/SQLDataManager.h"
#include "tests/support/HeadlessTest.h"

namespace qm::localization::testing {

using Texts = std::map<std::string, std::optional<std::string>>;  // column -> text (nullopt = NULL)

// Writes a small localisation database with the given rows (key -> texts).
inline void WriteLocalizeDb(const std::filesystem::path& file, const std::map<std::string, Texts>& rows) {
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string columns = "key TEXT PRIMARY KEY";
    for (auto& l : SupportedLanguage::kAll) columns += ", " + std::string(l.column) + " TEXT";
    ASSERT_EQ(sqlite3_exec(db, ("CREATE TABLE LocalizeData (" + columns + ")").c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    for (auto& [key, texts] : rows) {
        std::string names = "key", marks = "?";
        for (auto& [column, text] : texts) names += ", " + column, marks += ", ?";
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, ("INSERT INTO LocalizeData (" + names + ") VALUES (" + marks + ")").c_str(), -1, &s, nullptr), SQLITE_OK);
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        int at = 2;
        for (auto& [column, text] : texts) {
            if (text) sqlite3_bind_text(s, at, text->c_str(), -1, SQLITE_TRANSIENT);
            else sqlite3_bind_null(s, at);
            ++at;
        }
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
}

// A headless engine whose package folder holds a small "localize.db"; the controller's state is
// fresh for each test.
class LocalizationTest : public engine::testing::HeadlessTest {
protected:
    void Configure(engine::EngineConfig& config) override {
        config.assetsDir = package_.str();
        config.language = systemLanguage_;
        WriteLocalizeDb(package_.path() / "localize.db", PackedRows());
    }
    void SetUp() override {
        LocalizationController::ResetForTests();
        HeadlessTest::SetUp();
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        LocalizationController::ResetForTests();
    }
    virtual std::map<std::string, Texts> PackedRows() const {
        return {{"HELLO", {{"english", "Hello"}, {"french", "Bonjour"}, {"vietnamese", "Xin chào"}}},
                {"LINES", {{"english", "one\\ntwo"}}}};
    }
    // Runs frames until the install finished (or gave up). Frames are far quicker than the wall
    // clock the package read runs on, hence the generous frame cap.
    bool WaitInstalled() {
        return RunUntil([] {
            auto* m = SQLDataManager::instance();
            return m && m->dataService() && !m->dataService()->installing();
        }, 1'000'000);
    }
    std::filesystem::path LocalCopy() const { return dataDir_.path() / "localize.db"; }

    engine::testing::TempDir package_;
    std::string systemLanguage_ = "English";
};

}  // namespace qm::localization::testing
