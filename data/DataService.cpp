#include "data/DataService.h"

#include <sqlite3.h>

#include "data/DatabaseInstaller.h"
#include "engine/core/Log.h"

namespace qm {

namespace {

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

StageData StageFromRow(sqlite3_stmt* statement) {
    StageData stage;
    stage.id = sqlite3_column_int(statement, 0);
    stage.picture_name = ColumnText(statement, 1);
    stage.story_id = sqlite3_column_int(statement, 2);
    stage.order_in_story = sqlite3_column_int(statement, 3);
    return stage;
}

// The queries by their text; the pointers double as the statement cache's keys.
constexpr const char* kStageByOrder =
    "SELECT id, picture_name, story_id, order_in_story FROM StageData "
    "WHERE story_id = ?1 AND order_in_story = ?2 LIMIT 1";
constexpr const char* kStageById =
    "SELECT id, picture_name, story_id, order_in_story FROM StageData WHERE id = ?1 LIMIT 1";
constexpr const char* kAllStages = "SELECT id, picture_name, story_id, order_in_story FROM StageData ORDER BY id";
constexpr const char* kStoryStages =
    "SELECT id, picture_name, story_id, order_in_story FROM StageData "
    "WHERE story_id = ?1 ORDER BY order_in_story ASC";
constexpr const char* kStoryById = "SELECT id, name, description FROM StoryData WHERE id = ?1 LIMIT 1";
constexpr const char* kInsertStage =
    "INSERT INTO StageData (picture_name, story_id, order_in_story) VALUES ('', ?1, ?2)";
constexpr const char* kUpdateStage =
    "UPDATE StageData SET picture_name = ?2, story_id = ?3, order_in_story = ?4 WHERE id = ?1";
constexpr const char* kUpdateStory = "UPDATE StoryData SET name = ?2, description = ?3 WHERE id = ?1";

}  // namespace

void DataService::ConnectionCloser::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
void DataService::StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

DataService::DataService(const std::string& databaseName) {
    DatabaseInstaller installer(databaseName);
    path_ = installer.TargetPath();
    installer.InstallIfNeeded();
    std::string why;
    if (!Open(why)) {
        engine::Log::Error("The content database {} cannot be used ({}); installing the packed copy again", path_,
                           why);
        if (!installer.Install() || !Open(why))
            engine::Log::Error("The content database {} is still unusable ({}); stories and stages will be missing",
                               path_, why);
    }
    engine::Log::Info("Final PATH: {}", path_);
}

DataService::~DataService() {
    statements_.clear();
    db_.reset();
}

bool DataService::Open(std::string& why) {
    statements_.clear();
    db_.reset();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);  // closed by the deleter even when the open failed
    if (rc != SQLITE_OK) {
        why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        db_.reset();
        return false;
    }
    // Reading a row of each table proves the file is a database with the expected columns.
    for (const char* probe : {"SELECT id, name, description FROM StoryData LIMIT 1",
                              "SELECT id, picture_name, story_id, order_in_story FROM StageData LIMIT 1"}) {
        sqlite3_stmt* statement = nullptr;
        int step = sqlite3_prepare_v2(db_.get(), probe, -1, &statement, nullptr);
        if (step == SQLITE_OK) step = sqlite3_step(statement);
        if (step != SQLITE_ROW && step != SQLITE_DONE) {
            why = sqlite3_errmsg(db_.get());
            sqlite3_finalize(statement);
            db_.reset();
            return false;
        }
        sqlite3_finalize(statement);
    }
    return true;
}

void DataService::LogFailure(const char* what) {
    engine::Log::Error("Content database {}: {} failed: {}", path_, what, db_ ? sqlite3_errmsg(db_.get()) : "closed");
}

sqlite3_stmt* DataService::Prepare(const char* sql) {
    if (!db_) return nullptr;
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
            LogFailure(sql);
            sqlite3_finalize(raw);
            return nullptr;
        }
        it = statements_.emplace(sql, Statement(raw)).first;
    }
    sqlite3_reset(it->second.get());
    sqlite3_clear_bindings(it->second.get());
    return it->second.get();
}

bool DataService::Step(sqlite3_stmt* statement, bool& row) {
    const int rc = sqlite3_step(statement);
    row = rc == SQLITE_ROW;
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return true;
    LogFailure(sqlite3_sql(statement));
    return false;
}

std::vector<StageData> DataService::ReadStages(sqlite3_stmt* statement) {
    std::vector<StageData> out;
    if (!statement) return out;
    bool row = false;
    while (Step(statement, row) && row) out.push_back(StageFromRow(statement));
    sqlite3_reset(statement);
    return out;
}

std::optional<StageData> DataService::GetStageData(int storyID, int orderInStory) {
    sqlite3_stmt* statement = Prepare(kStageByOrder);
    if (!statement) return std::nullopt;
    sqlite3_bind_int(statement, 1, storyID);
    sqlite3_bind_int(statement, 2, orderInStory);
    auto stages = ReadStages(statement);
    if (stages.empty()) return std::nullopt;
    return std::move(stages.front());
}

std::optional<StageData> DataService::GetStageData(int levelID) {
    sqlite3_stmt* statement = Prepare(kStageById);
    if (!statement) return std::nullopt;
    sqlite3_bind_int(statement, 1, levelID);
    auto stages = ReadStages(statement);
    if (stages.empty()) return std::nullopt;
    return std::move(stages.front());
}

std::vector<StageData> DataService::GetAllStageData() { return ReadStages(Prepare(kAllStages)); }

std::vector<StageData> DataService::GetStoryStagesInOrder(int storyID) {
    sqlite3_stmt* statement = Prepare(kStoryStages);
    if (!statement) return {};
    sqlite3_bind_int(statement, 1, storyID);
    return ReadStages(statement);
}

std::optional<StoryData> DataService::GetStoryData(int storyID) {
    sqlite3_stmt* statement = Prepare(kStoryById);
    if (!statement) return std::nullopt;
    sqlite3_bind_int(statement, 1, storyID);
    bool row = false;
    std::optional<StoryData> story;
    if (Step(statement, row) && row)
        story = StoryData{sqlite3_column_int(statement, 0), ColumnText(statement, 1), ColumnText(statement, 2)};
    sqlite3_reset(statement);
    return story;
}

std::optional<StageData> DataService::AddStageData(int storyID, int orderInStory) {
    if (auto existing = GetStageData(storyID, orderInStory)) {
        engine::Log::Warning("Stage data {0} already exists", orderInStory);
        return existing;
    }
    sqlite3_stmt* statement = Prepare(kInsertStage);
    if (!statement) return std::nullopt;
    sqlite3_bind_int(statement, 1, storyID);
    sqlite3_bind_int(statement, 2, orderInStory);
    bool row = false;
    const bool ok = Step(statement, row);
    sqlite3_reset(statement);
    if (!ok) return std::nullopt;
    StageData stage;
    stage.id = static_cast<int>(sqlite3_last_insert_rowid(db_.get()));
    stage.story_id = storyID;
    stage.order_in_story = orderInStory;
    return stage;
}

bool DataService::UpdateData(const StageData& stage) {
    sqlite3_stmt* statement = Prepare(kUpdateStage);
    if (!statement) return false;
    sqlite3_bind_int(statement, 1, stage.id);
    sqlite3_bind_text(statement, 2, stage.picture_name.c_str(), static_cast<int>(stage.picture_name.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 3, stage.story_id);
    sqlite3_bind_int(statement, 4, stage.order_in_story);
    bool row = false;
    const bool ok = Step(statement, row);
    sqlite3_reset(statement);
    return ok && sqlite3_changes(db_.get()) > 0;
}

bool DataService::UpdateData(const StoryData& story) {
    sqlite3_stmt* statement = Prepare(kUpdateStory);
    if (!statement) return false;
    sqlite3_bind_int(statement, 1, story.id);
    sqlite3_bind_text(statement, 2, story.name.c_str(), static_cast<int>(story.name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 3, story.description.c_str(), static_cast<int>(story.description.size()),
                      SQLITE_TRANSIENT);
    bool row = false;
    const bool ok = Step(statement, row);
    sqlite3_reset(statement);
    return ok && sqlite3_changes(db_.get()) > 0;
}

void DataService::CloseConnection() {
    engine::Log::Info("Closing connection");
    statements_.clear();
    db_.reset();
}

}  // namespace qm
