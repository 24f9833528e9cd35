#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/StageData.h"
#include "data/StoryData.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qm {

// The connection to the content database and the queries the game needs. Every value is
// bound as a query parameter. A query that matches nothing gives no record; so does any query
// while the database could not be opened, which is logged once when it happens.
class DataService {
public:
    // Installs the packed database into the data folder if needed, then opens it. A local
    // copy that cannot be opened or whose tables cannot be read is installed again once.
    explicit DataService(const std::string& databaseName);
    ~DataService();
    DataService(const DataService&) = delete;
    DataService& operator=(const DataService&) = delete;

    std::optional<StageData> GetStageData(int storyID, int orderInStory);
    std::optional<StageData> GetStageData(int levelID);
    // Every stage, in id order.
    std::vector<StageData> GetAllStageData();
    std::optional<StoryData> GetStoryData(int storyID);
    // The story's stages by ascending order.
    std::vector<StageData> GetStoryStagesInOrder(int storyID);
    // The stage at (story, order), inserted with an empty picture name when absent (warning
    // "Stage data {0} already exists" when present). Nothing only if the write failed.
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

    // Opens path_ and checks that both tables can be read; on failure closes and says why.
    bool Open(std::string& why);
    // A prepared statement for sql, reset and cleared for new bindings; null (logged) on error.
    sqlite3_stmt* Prepare(const char* sql);
    std::vector<StageData> ReadStages(sqlite3_stmt* statement);
    bool Step(sqlite3_stmt* statement, bool& row);
    void LogFailure(const char* what);

    std::string path_;
    std::unique_ptr<sqlite3, ConnectionCloser> db_;
    std::map<const char*, Statement> statements_;
};

}  // namespace qm
