#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

namespace bake {

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A SQLite connection for the pipeline; every failure throws BakeError naming the file.
class Database {
public:
    Database(const std::filesystem::path& file, bool readOnly);
    void Exec(const std::string& sql);
    StatementPtr Prepare(const std::string& sql);
    // Steps a statement; true while it yields rows.
    bool Step(sqlite3_stmt* statement);
    const std::string& file() const { return file_; }

private:
    [[noreturn]] void Fail(const std::string& what);
    std::string file_;
    std::unique_ptr<sqlite3, SqliteCloser> db_;
};

}  // namespace bake
