#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/QueryResult.h"
#include "data/StageData.h"
#include "data/StoryData.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qm {

// The connection to the content database and the queries the game needs. Every value is
// bound as a query parameter. A query that matches nothing gives NoRow; a query that could not
// run (the database is damaged, or could not be opened at all) gives Failed, so that a caller
// never takes a broken database for missing content. A query that finds the file damaged
// installs the packed copy again (once per connection) and runs once more.
class DataService {
public:
    // Installs the packed database into the data folder if needed, then opens it. A local
    // copy that cannot be opened, whose tables cannot be read or that fails SQLite's quick
    // check is installed again once.
    explicit DataService(const std::string& databaseName);
    ~DataService();
    DataService(const DataService&) = delete;
    DataService& operator=(const DataService&) = delete;

    Lookup<StageData> GetStageData(int storyID, int orderInStory);
    Lookup<StageData> GetStageData(int levelID);
    // Every stage, in id order.
    Rows<StageData> GetAllStageData();
    Lookup<StoryData> GetStoryData(int storyID);
    // The story's stages by ascending order.
    Rows<StageData> GetStoryStagesInOrder(int storyID);
    // The stage at (story, order), inserted with an empty picture name when absent (warning
    // "Stage data {0} already exists" when present). Nothing if the lookup or the write failed.
    std::optional<StageData> AddStageData(int storyID, int orderInStory);
    // Writes every column of the record's row (by id). Returns whether a row was written.
    bool UpdateData(const StageData& stage);
    bool UpdateData(const StoryData& story);
    void CloseConnection();

    bool isOpen() const { return db_ != nullptr; }
    const std::string& databasePath() const { return path_; }

private:
    struct ConnectionCloser {
        void operator()(sqlite3* db) const noexcept;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    // Opens path_ and checks that both tables can be read and the file passes the quick
    // check; on failure closes and says why.
    bool Open(std::string& why);
    // After a query failed because the file is damaged: installs the packed copy and opens it,
    // once per connection. True when the query is worth running again.
    bool RecoverFromDamage(int code);
    // Runs query, and once more after a recovery when it failed on a damaged file.
    template <typename Query>
    auto WithRecovery(Query query) -> decltype(query());
    // A prepared statement for sql, reset and cleared for new bindings; null on error, with
    // the SQLite result code in code (logged, unless the connection is closed).
    sqlite3_stmt* Prepare(const char* sql, int& code);
    Rows<StageData> ReadStages(const char* sql, int bind1 = 0);
    Lookup<StageData> ReadStage(const char* sql, int bind1, int bind2 = 0);
    // SQLITE_ROW, SQLITE_DONE, or the (logged) failure code.
    int Step(sqlite3_stmt* statement);
    void LogFailure(const char* what, int code);

    std::string databaseName_;
    std::string path_;
    bool recoveryTried_ = false;
    std::unique_ptr<sqlite3, ConnectionCloser> db_;
    std::map<const char*, Statement> statements_;
};

}  // namespace qm
