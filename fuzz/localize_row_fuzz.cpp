// libFuzzer target: a localisation row of any bytes must survive the database unchanged and
// never crash the lookup, the line-break expansion or the formatting of its texts.
#include <sqlite3.h>
#include <unistd.h>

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

// One database for the whole run, emptied before each input.
LocalizeConnection& Connection() {
    static const std::string path = "/tmp/localize_row_fuzz_" + std::to_string(::getpid()) + ".db";
    static std::unique_ptr<LocalizeConnection> connection = [] {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        std::string columns = "key TEXT PRIMARY KEY";
        for (auto& l : SupportedLanguage::kAll) columns += ", " + std::string(l.column) + " TEXT";
        sqlite3_exec(db, ("CREATE TABLE IF NOT EXISTS LocalizeData (" + columns + ")").c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // SQLite refuses writes to an unlinked file, so it goes when the run ends.
        std::atexit([] { ::unlink(path.c_str()); });
        return LocalizeConnection::Open(path);
    }();
    return *connection;
}
}  // namespace

// Rejected rows are logged; echoing each line would slow the run forty-fold.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size > kMaxInput) return 0;
    static uint64_t serial = 0;  // keys stay unique across inputs without emptying the table
    // Fields split by 0x1F: key, then the eighteen languages; a 0x1E field means NULL.
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    LocalizeData row;
    size_t at = 0, field = 0;
    while (at <= input.size() && field <= SupportedLanguage::kCount) {
        size_t end = input.find('\x1f', at);
        if (end == std::string_view::npos) end = input.size();
        std::string text(input.substr(at, end - at));
        if (field == 0) row.key = std::to_string(++serial) + ":" + text;
        else if (text != "\x1e") row.texts[field - 1] = text;
        ++field;
        at = end + 1;
    }

    LocalizeConnection& db = Connection();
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
