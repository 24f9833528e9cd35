#pragma once
#include <memory>
#include <optional>
#include <string>

#include "services/LocalizationTool/LocalizeData.h"

typedef struct sqlite3 sqlite3;

namespace qm::localization {

// An open SQLite connection on a localisation database. Every query binds its values, so a
// key never becomes SQL. Failures are logged and read as "no row".
class LocalizeConnection {
public:
    // Opens read-write, creating the file when missing; null (logged) when it cannot.
    static std::unique_ptr<LocalizeConnection> Open(const std::string& path);
    ~LocalizeConnection();
    LocalizeConnection(const LocalizeConnection&) = delete;
    LocalizeConnection& operator=(const LocalizeConnection&) = delete;

    // Whether the file is a database whose "LocalizeData" table has the key and every language column.
    bool HasLocalizeTable();
    // The first row whose key equals `key`.
    std::optional<LocalizeData> Find(const std::string& key);
    bool Insert(const LocalizeData& row);
    // Updates the row with the same key (the table's primary key).
    bool Update(const LocalizeData& row);
    const std::string& path() const { return path_; }

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    LocalizeConnection(std::string path, sqlite3* db);
    bool Write(const std::string& sql, const LocalizeData& row, bool keyLast);

    std::string path_;
    std::unique_ptr<sqlite3, Closer> db_;
};

}  // namespace qm::localization
