/*
 * Wraps a SQLite connection so that each SQL call made here either succeeds or throws through
 * Fail. Statements come from Prepare and are advanced with Step until it returns false.
 */
#include "tools/bake/Database.h"

#include "tools/bake/BakeError.h"

namespace bake {

Database::Database(const std::filesystem::path& file, bool readOnly) : file_(file.string()) {
    sqlite3* raw = nullptr;
    int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(file_.c_str(), &raw, flags, nullptr);
    // The handle is stored before the result is checked: SQLite can return one even when opening
    // fails, and Fail reads its message from it.
    db_.reset(raw);
    if (rc != SQLITE_OK) Fail("cannot open");
}

void Database::Fail(const std::string& what) {
    throw BakeError(file_ + ": " + what + ": " + (db_ ? sqlite3_errmsg(db_.get()) : "out of memory"));
}

void Database::Exec(const std::string& sql) {
    if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
}

StatementPtr Database::Prepare(const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) Fail(sql);
    return StatementPtr(raw);
}

bool Database::Step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(sqlite3_sql(statement));
}

}  // namespace bake
