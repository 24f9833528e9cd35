/*
 * Serves stage and story records from a local SQLite file. The constructor has DatabaseInstaller
 * put the file in place and then opens and probes it. A query takes a cached statement from
 * Prepare, binds its values, runs Step and resets the statement. The reads do this inside
 * WithRecovery, which may replace a damaged file and run them again; the inserts and updates run
 * once. The methods share the connection and its statement cache, and the cache is always emptied
 * before the connection is closed.
 */
#include "data/DataService.h"

#include <sqlite3.h>

#include <string_view>

#include "data/DatabaseInstaller.h"
#include "engine/core/Log.h"

namespace qm {

namespace {

// Copies the text, because SQLite's pointer is valid only until the statement is stepped, reset or
// finalized. The byte count is asked for after the text, so it measures the UTF-8 form just
// returned. A NULL column gives an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// Reads by position, so each stage SELECT below must list id, picture_name, story_id,
// order_in_story in exactly this order.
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
// The id is not among the columns; AddStageData reads it back from the connection after the
// insert.
constexpr const char* kInsertStage =
    "INSERT INTO StageData (picture_name, story_id, order_in_story) VALUES ('', ?1, ?2)";
// The id is parameter 1 although it stands last in the text, so the numbers used when binding
// follow the ?N marks and not the reading order.
constexpr const char* kUpdateStage =
    "UPDATE StageData SET picture_name = ?2, story_id = ?3, order_in_story = ?4 WHERE id = ?1";
constexpr const char* kUpdateStory = "UPDATE StoryData SET name = ?2, description = ?3 WHERE id = ?1";

void LogStillUnusable(const std::string& path, const std::string& why) {
    engine::Log::Error(
        "The content database {} is still unusable ({}); stories and stages cannot be read, and no progress is "
        "unlocked until they can",
        path, why);
}

}  // namespace

// The v2 form tolerates statements that are still open: SQLite then delays the real close until
// the last one is finalized.
void DataService::ConnectionCloser::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
void DataService::StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

// The result of InstallIfNeeded is not needed, because Open decides whether the file is usable.
// After a failed first Open the packed copy is installed unconditionally and opened once more. If
// that fails too, the object still exists with a closed connection, and its queries report
// failure.
DataService::DataService(const std::string& databaseName) : databaseName_(databaseName) {
    DatabaseInstaller installer(databaseName);
    path_ = installer.TargetPath();
    installer.InstallIfNeeded();
    std::string why;
    if (!Open(why)) {
        engine::Log::Error("The content database {} cannot be used ({}); installing the packed copy again", path_,
                           why);
        if (!installer.Install() || !Open(why))
            LogStillUnusable(path_, why);
    }
    engine::Log::Info("Final PATH: {}", path_);
}

DataService::~DataService() {
    statements_.clear();
    db_.reset();
}

// Also used to reopen, so it first drops the old statements and connection. The CREATE flag means
// a missing file opens as an empty database; the first probe then fails for lack of its table, and
// the caller gets false.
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
    // Reading a row of each table proves the file is a database with the expected columns; the
    // quick check finds damaged pages (an index the lookups use) before a lookup trips on them.
    for (const char* probe : {"SELECT id, name, description FROM StoryData LIMIT 1",
                              "SELECT id, picture_name, story_id, order_in_story FROM StageData LIMIT 1",
                              "PRAGMA quick_check(1)"}) {
        sqlite3_stmt* statement = nullptr;
        // A missing table or column already fails here, before any row is read.
        int step = sqlite3_prepare_v2(db_.get(), probe, -1, &statement, nullptr);
        if (step == SQLITE_OK) step = sqlite3_step(statement);
        if (step == SQLITE_ROW && std::string_view(probe).starts_with("PRAGMA")) {
            const std::string verdict = ColumnText(statement, 0);
            if (verdict != "ok") {
                why = "quick check: " + verdict;
                step = SQLITE_CORRUPT;
            }
        }
        // DONE is accepted as well as ROW: an empty table is still readable.
        if (step != SQLITE_ROW && step != SQLITE_DONE) {
            // Keeps the quick check's verdict, since sqlite3_errmsg would not describe a step that
            // succeeded.
            if (why.empty()) why = sqlite3_errmsg(db_.get());
            sqlite3_finalize(statement);
            db_.reset();
            return false;
        }
        sqlite3_finalize(statement);
    }
    return true;
}

bool DataService::RecoverFromDamage(int code) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT. Other failures, such as a locked file, are not cured by a new
    // copy and return false.
    const int primary = code & 0xff;
    if ((primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB) || recoveryTried_) return false;
    // Set before the attempt, so a failed installation is not repeated by each later query.
    recoveryTried_ = true;
    engine::Log::Error("The content database {} is damaged ({}); installing the packed copy again", path_,
                       sqlite3_errstr(code));
    // The old connection must be gone before the installer deletes the journal files and replaces
    // the database under it.
    statements_.clear();
    db_.reset();
    std::string why;
    if (DatabaseInstaller(databaseName_).Install() && Open(why)) return true;
    LogStillUnusable(path_, why.empty() ? "the packed copy could not be installed" : why);
    return false;
}

// The query may run twice, so it must call Prepare itself each time: recovery finalizes the cached
// statements, and a pointer obtained before it would dangle. The second result is returned as it
// is, even if it failed again.
template <typename Query>
auto DataService::WithRecovery(Query query) -> decltype(query()) {
    auto result = query();
    if (result.failed() && RecoverFromDamage(result.errorCode())) result = query();
    return result;
}

// sqlite3_errmsg describes the most recent call on the connection, so this has to run before any
// other SQLite call there.
void DataService::LogFailure(const char* what, int code) {
    engine::Log::Error("Content database {}: {} failed: {} ({})", path_, what,
                       db_ ? sqlite3_errmsg(db_.get()) : "closed", sqlite3_errstr(code));
}

// The returned statement stays owned by the cache; callers reset it but must not finalize it. It
// is valid until the cache is cleared by Open, recovery or closing.
sqlite3_stmt* DataService::Prepare(const char* sql, int& code) {
    if (!db_) {
        // This code does not count as damage, so a closed connection never starts a recovery.
        code = SQLITE_CANTOPEN;  // said once, when opening failed
        return nullptr;
    }
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt* raw = nullptr;
        // PERSISTENT tells SQLite that the statement will be kept for a long time and reused.
        code = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        if (code != SQLITE_OK) {
            code = sqlite3_extended_errcode(db_.get());
            LogFailure(sql, code);
            sqlite3_finalize(raw);
            return nullptr;
        }
        it = statements_.emplace(sql, Statement(raw)).first;
    }
    sqlite3_reset(it->second.get());
    // A reset keeps the old bindings, so they are cleared separately; a parameter left unbound is
    // then NULL and not a value from the previous call.
    sqlite3_clear_bindings(it->second.get());
    code = SQLITE_OK;
    return it->second.get();
}

// Failures come back as extended codes, which RecoverFromDamage reduces again. The caller must
// reset the statement after any outcome.
int DataService::Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
    const int code = sqlite3_extended_errcode(db_.get());
    LogFailure(sqlite3_sql(statement), code);
    return code;
}

// When stepping fails midway, the rows read so far are handed over together with the failure code,
// so a caller has to check for failure before taking the list as complete.
Rows<StageData> DataService::ReadStages(const char* sql, int bind1) {
    return WithRecovery([&] {
        int code = SQLITE_OK;
        sqlite3_stmt* statement = Prepare(sql, code);
        if (!statement) return Rows<StageData>({}, code);
        // The query for all stages has no parameter, so bind1 is ignored there.
        if (sqlite3_bind_parameter_count(statement) >= 1) sqlite3_bind_int(statement, 1, bind1);
        std::vector<StageData> out;
        while ((code = Step(statement)) == SQLITE_ROW) out.push_back(StageFromRow(statement));
        // A statement left in the middle of its rows would keep its read transaction open.
        sqlite3_reset(statement);
        return Rows<StageData>(std::move(out), code == SQLITE_DONE ? SQLITE_OK : code);
    });
}

// The SQL must have at least one parameter. bind2 is used only if there is a second, so the lookup
// by id ignores it.
Lookup<StageData> DataService::ReadStage(const char* sql, int bind1, int bind2) {
    return WithRecovery([&] {
        int code = SQLITE_OK;
        sqlite3_stmt* statement = Prepare(sql, code);
        if (!statement) return Lookup<StageData>::Failed(code);
        sqlite3_bind_int(statement, 1, bind1);
        if (sqlite3_bind_parameter_count(statement) >= 2) sqlite3_bind_int(statement, 2, bind2);
        code = Step(statement);
        // The record is copied out before the reset, after which the column values can no longer
        // be read.
        auto result = code == SQLITE_ROW    ? Lookup<StageData>::Found(StageFromRow(statement))
                      : code == SQLITE_DONE ? Lookup<StageData>::NoRow()
                                            : Lookup<StageData>::Failed(code);
        sqlite3_reset(statement);
        return result;
    });
}

Lookup<StageData> DataService::GetStageData(int storyID, int orderInStory) {
    return ReadStage(kStageByOrder, storyID, orderInStory);
}

Lookup<StageData> DataService::GetStageData(int levelID) { return ReadStage(kStageById, levelID); }

Rows<StageData> DataService::GetAllStageData() { return ReadStages(kAllStages); }

Rows<StageData> DataService::GetStoryStagesInOrder(int storyID) { return ReadStages(kStoryStages, storyID); }

// Follows the same steps as ReadStage, with the columns in the order id, name, description.
Lookup<StoryData> DataService::GetStoryData(int storyID) {
    return WithRecovery([&] {
        int code = SQLITE_OK;
        sqlite3_stmt* statement = Prepare(kStoryById, code);
        if (!statement) return Lookup<StoryData>::Failed(code);
        sqlite3_bind_int(statement, 1, storyID);
        code = Step(statement);
        auto result = code == SQLITE_ROW
                          ? Lookup<StoryData>::Found(StoryData{sqlite3_column_int(statement, 0),
                                                               ColumnText(statement, 1), ColumnText(statement, 2)})
                      : code == SQLITE_DONE ? Lookup<StoryData>::NoRow()
                                            : Lookup<StoryData>::Failed(code);
        sqlite3_reset(statement);
        return result;
    });
}

// The lookup goes through recovery, so the insert may already be working on a freshly installed
// copy. The insert is not retried.
std::optional<StageData> DataService::AddStageData(int storyID, int orderInStory) {
    auto existing = GetStageData(storyID, orderInStory);
    if (existing) {
        engine::Log::Warning("Stage data {0} already exists", orderInStory);
        return std::move(*existing);
    }
    // Inserting after a failed lookup could add the stage a second time.
    if (existing.failed()) return std::nullopt;
    int code = SQLITE_OK;
    sqlite3_stmt* statement = Prepare(kInsertStage, code);
    if (!statement) return std::nullopt;
    sqlite3_bind_int(statement, 1, storyID);
    sqlite3_bind_int(statement, 2, orderInStory);
    const bool ok = Step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    if (!ok) return std::nullopt;
    StageData stage;
    // The row id belongs to the connection's latest insert, so no other insert may come between
    // the step and this call.
    stage.id = static_cast<int>(sqlite3_last_insert_rowid(db_.get()));
    stage.story_id = storyID;
    stage.order_in_story = orderInStory;
    return stage;
}

// An update on a damaged file returns false without starting a recovery.
bool DataService::UpdateData(const StageData& stage) {
    int code = SQLITE_OK;
    sqlite3_stmt* statement = Prepare(kUpdateStage, code);
    if (!statement) return false;
    sqlite3_bind_int(statement, 1, stage.id);
    // The length is passed in bytes, and TRANSIENT makes SQLite take its own copy of the text.
    sqlite3_bind_text(statement, 2, stage.picture_name.c_str(), static_cast<int>(stage.picture_name.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 3, stage.story_id);
    sqlite3_bind_int(statement, 4, stage.order_in_story);
    const bool ok = Step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    // No row with this id means 0 changes and false; a row rewritten with equal values still
    // counts as 1. ok is tested first because a failed update leaves the count of an earlier
    // statement in place.
    return ok && sqlite3_changes(db_.get()) > 0;
}

// Works like the stage overload: false for an unknown id as well as for a failed write.
bool DataService::UpdateData(const StoryData& story) {
    int code = SQLITE_OK;
    sqlite3_stmt* statement = Prepare(kUpdateStory, code);
    if (!statement) return false;
    sqlite3_bind_int(statement, 1, story.id);
    sqlite3_bind_text(statement, 2, story.name.c_str(), static_cast<int>(story.name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 3, story.description.c_str(), static_cast<int>(story.description.size()),
                      SQLITE_TRANSIENT);
    const bool ok = Step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return ok && sqlite3_changes(db_.get()) > 0;
}

// Later queries fail in Prepare, and nothing in this class opens the connection again after that.
void DataService::CloseConnection() {
    engine::Log::Info("Closing connection");
    statements_.clear();
    db_.reset();
}

}  // namespace qm
