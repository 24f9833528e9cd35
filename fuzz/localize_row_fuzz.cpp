// libFuzzer target: a localisation row of any bytes must survive the database unchanged and
// never crash the lookup, the line-break expansion or the formatting of its texts.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "services/LocalizationTool/LocalizationFormat.h"
#include "services/LocalizationTool/LocalizeConnection.h"
#include "services/LocalizationTool/LocalizeData.h"

namespace {
using namespace qm::localization;

constexpr size_t kMaxInput = 64 * 1024;

// One database in memory for the whole run, emptied before each input: a file on disk costs a
// write per input and slows the run sixty-fold. The connection that made the table keeps the
// shared in-memory database alive and empties it.
constexpr const char* kDatabase = "file:localize_row_fuzz?mode=memory&cache=shared";

struct Database {
    struct Closer {
        void operator()(sqlite3* db) const { sqlite3_close(db); }
    };
    std::unique_ptr<sqlite3, Closer> keeper;
    std::unique_ptr<LocalizeConnection> connection;
};

Database& Shared() {
    static Database database = [] {
        Database d;
        sqlite3* db = nullptr;
        if (sqlite3_open(kDatabase, &db) != SQLITE_OK) std::abort();
        d.keeper.reset(db);
        std::string columns = "key TEXT PRIMARY KEY";
        for (auto& l : SupportedLanguage::kAll) columns += ", " + std::string(l.column) + " TEXT";
        if (sqlite3_exec(db, ("CREATE TABLE LocalizeData (" + columns + ")").c_str(), nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            std::abort();
        d.connection = LocalizeConnection::Open(kDatabase);
        if (!d.connection || !d.connection->HasLocalizeTable()) std::abort();
        return d;
    }();
    return database;
}
}  // namespace

// Rejected rows are logged; echoing each line would slow the run forty-fold.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    // The connection under test opens by name, so names are read as URIs for the whole run.
    if (sqlite3_config(SQLITE_CONFIG_URI, 1) != SQLITE_OK) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size > kMaxInput) return 0;
    // Fields split by 0x1F: key, then the eighteen languages; a 0x1E field means NULL.
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    LocalizeData row;
    size_t at = 0, field = 0;
    while (at <= input.size() && field <= SupportedLanguage::kCount) {
        size_t end = input.find('\x1f', at);
        if (end == std::string_view::npos) end = input.size();
        std::string text(input.substr(at, end - at));
        if (field == 0) row.key = text;
        else if (text != "\x1e") row.texts[field - 1] = text;
        ++field;
        at = end + 1;
    }

    Database& shared = Shared();
    if (sqlite3_exec(shared.keeper.get(), "DELETE FROM LocalizeData", nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    LocalizeConnection& db = *shared.connection;
    if (!db.Insert(row)) std::abort();
    auto back = db.Find(row.key);
    if (!back || back->key != row.key || back->texts != row.texts) std::abort();

    for (auto& l : SupportedLanguage::kAll) {
        auto text = back->GetString(std::string(l.name));
        if (!text) continue;
        if (text->size() > back->texts[&l - SupportedLanguage::kAll.data()]->size()) std::abort();
        LocalizationFormat::Format(*text, {"1", "two"});
    }
    back->GetString(row.key);  // any string as a language name
    return 0;
}
