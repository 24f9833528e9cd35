/*
 * Reads and writes translation rows in SQLite through prepared statements. Open hands out a
 * connection that owns its handle; Find, Insert and Update then build their SQL from the language
 * table and finalise their statement before returning. The order of SupportedLanguage::kAll ties
 * these together: texts[i] of a row is column i + 1 of the SELECT, with the key in column 0.
 */
#include "services/LocalizationTool/LocalizeConnection.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace qm::localization {

namespace {
struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Gives an owned statement, or null after logging the reason, so callers must test it before
// binding.
Statement Prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
        engine::Log::Error("Localize database: cannot prepare \"{}\": {}", sql, sqlite3_errmsg(db));
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

// Column names come from the fixed language table, never from data.
std::string ColumnList() {
    std::string out = "key";
    for (auto& l : SupportedLanguage::kAll) out += ", " + std::string(l.column);
    return out;
}

// Keeps a NULL column (nothing) apart from an empty text (an empty string). The type is read first
// because fetching the text may convert the value, and the byte count comes after the text so that
// it measures the UTF-8 form.
std::optional<std::string> TextAt(sqlite3_stmt* s, int column) {
    if (sqlite3_column_type(s, column) == SQLITE_NULL) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    const int size = sqlite3_column_bytes(s, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}
}  // namespace

void LocalizeConnection::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

LocalizeConnection::LocalizeConnection(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}
LocalizeConnection::~LocalizeConnection() = default;

std::unique_ptr<LocalizeConnection> LocalizeConnection::Open(const std::string& path) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owned before rc is checked, because SQLite usually hands back a handle even when opening
    // fails and that handle must be closed too.
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK) {
        engine::Log::Error("Localize database: cannot open {}: {}", path, raw ? sqlite3_errmsg(raw) : "out of memory");
        return nullptr;
    }
    // A lock held by another connection is waited out for up to about 200 ms before a call fails
    // as busy.
    sqlite3_busy_timeout(db.get(), 200);
    return std::unique_ptr<LocalizeConnection>(new LocalizeConnection(path, db.release()));
}

bool LocalizeConnection::HasLocalizeTable() {
    // Preparing reads the schema, so a damaged file or a missing table fails here.
    sqlite3_stmt* raw = nullptr;
    const std::string sql = "SELECT " + ColumnList() + " FROM LocalizeData LIMIT 0";
    // Calls SQLite directly because Prepare would log an error, while a missing table is an
    // ordinary answer here. The statement is never stepped.
    const bool ok = sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr) == SQLITE_OK;
    sqlite3_finalize(raw);
    return ok;
}

std::optional<LocalizeData> LocalizeConnection::Find(const std::string& key) {
    static const std::string sql = "SELECT " + ColumnList() + " FROM LocalizeData WHERE key = ? LIMIT 1";
    Statement s = Prepare(db_.get(), sql);
    if (!s) return std::nullopt;
    sqlite3_bind_text(s.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(s.get());
    // A key without a row is a normal miss and is not logged, unlike a failed step.
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        engine::Log::Error("Localize database: lookup of [{}] failed: {}", key, sqlite3_errmsg(db_.get()));
        return std::nullopt;
    }
    LocalizeData row;
    row.key = TextAt(s.get(), 0).value_or(std::string());
    // Column 0 holds the key, so German, at index 6, is read from column 7.
    for (size_t i = 0; i < SupportedLanguage::kCount; ++i) row.texts[i] = TextAt(s.get(), static_cast<int>(i + 1));
    return row;
}

// Binds a row and runs the statement; keyLast says where the key's parameter stands. For the
// INSERT the key is parameter 1 and the texts are 2 to 19; for the UPDATE the texts are 1 to 18
// and the key is 19. The SQL must name the languages in kAll order.
bool LocalizeConnection::Write(const std::string& sql, const LocalizeData& row, bool keyLast) {
    Statement s = Prepare(db_.get(), sql);
    if (!s) return false;
    int at = 1;
    if (!keyLast) sqlite3_bind_text(s.get(), at++, row.key.data(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
    for (auto& text : row.texts) {
        if (text)
            sqlite3_bind_text(s.get(), at, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(s.get(), at);
        ++at;
    }
    if (keyLast) sqlite3_bind_text(s.get(), at, row.key.data(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s.get()) != SQLITE_DONE) {
        engine::Log::Error("Localize database: writing [{}] failed: {}", row.key, sqlite3_errmsg(db_.get()));
        return false;
    }
    return true;
}

bool LocalizeConnection::Insert(const LocalizeData& row) {
    std::string marks = "?";
    for (size_t i = 0; i < SupportedLanguage::kCount; ++i) marks += ", ?";
    return Write("INSERT INTO LocalizeData (" + ColumnList() + ") VALUES (" + marks + ")", row, false);
}

// True means the statement ran; a key that has no row changes nothing and still gives true.
bool LocalizeConnection::Update(const LocalizeData& row) {
    std::string sets;
    for (auto& l : SupportedLanguage::kAll) sets += (sets.empty() ? "" : ", ") + std::string(l.column) + " = ?";
    return Write("UPDATE LocalizeData SET " + sets + " WHERE key = ?", row, true);
}

}  // namespace qm::localization
