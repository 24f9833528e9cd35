/*
 * Turns the strings source into an SQLite table, copies the fonts and writes the settings that tie
 * languages to fonts. Run first builds a fingerprint of its inputs and stops if the manifest calls
 * it fresh; otherwise it loads and checks the rows, writes the outputs and records them last.
 * Columns() is the order shared by Row::texts, the table and the language names, so a language
 * must hold the same position in each. Verify works from a baked folder alone and returns problems
 * as lines, where the baking path throws BakeError.
 */
#include "tools/bake/LocalizeStep.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <system_error>

#include "tools/bake/BakeError.h"
#include "tools/bake/Baker.h"
#include "tools/bake/Database.h"
#include "tools/bake/FileUtil.h"
#include "tools/bake/StepManifest.h"

namespace bake {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// The game's language names, matching Columns() one for one.
constexpr std::array<const char*, LocalizeStep::kLanguages> kLanguageNames{
    "English", "Vietnamese", "Arabic", "Chinese_Simplified", "Chinese_Traditional", "French",
    "German", "Hebrew", "Indonesian", "Italian", "Japanese", "Korean",
    "Malay", "Portuguese", "Russian", "Spanish", "Thai", "Turkish"};

// Finds the column's position and takes the name at the same index, so "chinese_simplified" (index
// 3) becomes "Chinese_Simplified". An unknown column comes back unchanged.
std::string LanguageNameOf(const std::string& column) {
    for (size_t i = 0; i < LocalizeStep::kLanguages; ++i)
        if (LocalizeStep::Columns()[i] == column) return kLanguageNames[i];
    return column;
}
}  // namespace

// Adding a language means changing kLanguages, this list and kLanguageNames together. A list
// shorter than kLanguages still compiles, but ends in null pointers.
const std::array<const char*, LocalizeStep::kLanguages>& LocalizeStep::Columns() {
    static constexpr std::array<const char*, kLanguages> kColumns{
        "english", "vietnamese", "arabic", "chinese_simplified", "chinese_traditional", "french",
        "german", "hebrew", "indonesian", "italian", "japanese", "korean",
        "malay", "portuguese", "russian", "spanish", "thai", "turkish"};
    return kColumns;
}

const std::vector<LocalizeStep::Font>& LocalizeStep::Fonts() {
    // Latin, Greek, Cyrillic and Vietnamese share Noto Sans; each other script has its own.
    // Hebrew uses DejaVu Sans: Noto Sans Hebrew has no digits or Latin punctuation, and
    // translated texts carry both ("{0}", "!"). The CJK collection holds one face per region,
    // so that each language gets its own forms of the shared characters.
    static const std::filesystem::path kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    // One entry per font name, not per file: the four CJK entries share a file and differ in face,
    // so eight entries stand for five files.
    static const std::vector<Font> kFonts{
        {"NotoSans", "NotoSans-Regular.ttf", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"},
        {"NotoSansArabic", "NotoSansArabic-Regular.ttf", "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"},
        {"NotoSansThai", "NotoSansThai-Regular.ttf", "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf"},
        {"NotoSansCJKJP", "NotoSansCJK-Regular.ttc", kCjk, 0},
        {"NotoSansCJKKR", "NotoSansCJK-Regular.ttc", kCjk, 1},
        {"NotoSansCJKSC", "NotoSansCJK-Regular.ttc", kCjk, 2},
        {"NotoSansCJKTC", "NotoSansCJK-Regular.ttc", kCjk, 3},
        {"DejaVuSans", "DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    };
    return kFonts;
}

// Each column starts with NotoSans and the scripts it doesn't serve are then overridden, so no
// language is left without a font. Iteration follows the map's alphabetical order, not that of
// Columns().
const std::map<std::string, std::string>& LocalizeStep::LanguageFonts() {
    static const std::map<std::string, std::string> kMap = [] {
        std::map<std::string, std::string> m;
        for (const char* column : Columns()) m[column] = "NotoSans";
        m["arabic"] = "NotoSansArabic";
        m["hebrew"] = "DejaVuSans";
        m["thai"] = "NotoSansThai";
        m["japanese"] = "NotoSansCJKJP";
        m["korean"] = "NotoSansCJKKR";
        m["chinese_simplified"] = "NotoSansCJKSC";
        m["chinese_traditional"] = "NotoSansCJKTC";
        return m;
    }();
    return kMap;
}

// Lookups use at(), so a column name missing from LanguageFonts() throws instead of writing an
// empty font name.
json LocalizeStep::Settings() {
    json s;
    s["vietnameseFont"] = LanguageFonts().at("vietnamese");
    s["chineseSimplifiedFont"] = LanguageFonts().at("chinese_simplified");
    s["chineseTraditionalFont"] = LanguageFonts().at("chinese_traditional");
    s["koreanFont"] = LanguageFonts().at("korean");
    s["japaneseFont"] = LanguageFonts().at("japanese");
    json files = json::object();
    // Keyed by font name, which keeps the four faces of the CJK collection apart although they
    // repeat one file.
    for (auto& f : Fonts()) files[f.name] = {{"file", f.file}, {"face", f.face}};
    s["fontFiles"] = files;
    json languages = json::object();
    // Keys change here from database column names to the game's language names.
    for (auto& [column, font] : LanguageFonts()) languages[LanguageNameOf(column)] = font;
    s["languageFonts"] = languages;
    // What a language's font lacks (Latin digits in Thai) is drawn with these, in order.
    s["fallbackFonts"] = json::array({"NotoSans", "DejaVuSans"});
    // Titles in the CJK languages read better bold; the other scripts keep their regular face.
    json presets = json::array();
    for (const char* column : {"chinese_simplified", "chinese_traditional", "japanese", "korean"})
        presets.push_back({{"language", LanguageNameOf(column)}, {"tag", "title"},
                           {"fontMaterial", {{"font", LanguageFonts().at(column)}, {"bold", true}}}});
    s["stylePresets"] = presets;
    return s;
}

// Stops at the first bad row. Run calls this before it writes anything, so a faulty source leaves
// the earlier database in place.
std::vector<LocalizeStep::Row> LocalizeStep::LoadStrings(const fs::path& file) {
    json source;
    try {
        source = json::parse(FileUtil::ReadText(file));
    } catch (const json::exception& e) {
        throw BakeError(file.string() + ": " + e.what());
    }
    if (!source.is_object() || !source.contains("rows") || !source["rows"].is_array())
        throw BakeError(file.string() + ": needs an object with a \"rows\" list");
    std::vector<Row> rows;
    std::set<std::string> keys;
    for (size_t i = 0; i < source["rows"].size(); ++i) {
        const json& r = source["rows"][i];
        // The order of the tests matters: get<std::string>() throws a JSON exception on a value
        // that is not a string. Rows are counted from 1 in the message.
        if (!r.is_object() || !r.contains("key") || !r["key"].is_string() || r["key"].get<std::string>().empty())
            throw BakeError(fmt::format("{}: row {} has no key", file.string(), i + 1));
        Row row;
        row.key = r["key"].get<std::string>();
        // The key is the table's primary key, so a repeat has to be caught here, where the message
        // can name it.
        if (!keys.insert(row.key).second) throw BakeError(fmt::format("{}: key \"{}\" used twice", file.string(), row.key));
        for (size_t l = 0; l < kLanguages; ++l) {
            auto it = r.find(Columns()[l]);
            if (it == r.end() || !it->is_string() || it->get<std::string>().empty())
                throw BakeError(fmt::format("{}: key \"{}\" has no {} text", file.string(), row.key, Columns()[l]));
            row.texts[l] = it->get<std::string>();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Builds the database beside its target under ".tmp" and renames it at the end, so a failure
// halfway leaves the old file untouched.
void LocalizeStep::WriteDatabase(const fs::path& file, const std::vector<Row>& rows) {
    fs::path temp = file;
    temp += ".tmp";
    std::error_code ec;
    // A leftover from an interrupted run has to go, or CREATE TABLE would meet an existing table.
    // A file that isn't there is no error.
    fs::remove(temp, ec);
    {
        // The inner block ends the lives of the statement and then of db before the rename; insert
        // is declared later, so it is destroyed first.
        Database db(temp, false);
        // No rollback journal is needed, because a half-written temporary file is discarded and
        // never repaired.
        db.Exec("PRAGMA journal_mode=OFF");
        // One transaction for all rows; otherwise SQLite would commit after each insert.
        db.Exec("BEGIN");
        std::string columns = "key TEXT PRIMARY KEY NOT NULL";
        std::string names = "key", marks = "?";
        // The three strings grow in step, to 19 columns and 19 marks. Column names go into the SQL
        // as they are, so they must be plain identifiers.
        for (const char* c : Columns()) {
            columns += fmt::format(", {} TEXT", c);
            names += fmt::format(", {}", c);
            marks += ", ?";
        }
        db.Exec("CREATE TABLE LocalizeData (" + columns + ")");
        auto insert = db.Prepare("INSERT INTO LocalizeData (" + names + ") VALUES (" + marks + ")");
        for (auto& row : rows) {
            // A stepped statement must be reset before SQLite accepts new bindings; on the first
            // pass this does nothing.
            sqlite3_reset(insert.get());
            sqlite3_bind_text(insert.get(), 1, row.key.c_str(), -1, SQLITE_TRANSIENT);
            // Parameters count from 1 and the key takes the first, so language l binds at l + 2:
            // english at 2, turkish at 19.
            for (size_t l = 0; l < kLanguages; ++l)
                sqlite3_bind_text(insert.get(), static_cast<int>(l + 2), row.texts[l].c_str(), -1, SQLITE_TRANSIENT);
            db.Step(insert.get());
        }
        db.Exec("COMMIT");
    }
    fs::rename(temp, file, ec);
    if (ec) throw BakeError("cannot write " + file.string() + ": " + ec.message());
}

LocalizeStep::LocalizeStep(const BakeConfig& config, std::ostream& log) : config_(config), log_(log) {}

void LocalizeStep::Run(const std::string& codeHash) {
    const auto start = std::chrono::steady_clock::now();
    const fs::path source = config_.assets / kStringsFile;
    const auto bytes = FileUtil::ReadBytes(source);
    // Fonts change only with their packages: size and time stand in for their bytes.
    std::string inputs = codeHash + FileUtil::Hash(bytes);
    // This runs before the freshness test, so a missing font stops the step even when nothing else
    // has changed.
    for (auto& f : Fonts()) {
        std::error_code ec;
        auto size = fs::file_size(f.source, ec);
        if (ec) throw BakeError(f.source.string() + ": font missing (Debian packages fonts-noto-core, fonts-noto-cjk, fonts-dejavu-core)");
        inputs += fmt::format("/{}:{}:{}", f.file, size, fs::last_write_time(f.source, ec).time_since_epoch().count());
    }
    StepManifest manifest(config_.out);
    if (manifest.IsFresh("localize", inputs)) {
        log_ << "bake: localize unchanged, skipped\n";
        return;
    }
    std::vector<Row> rows = LoadStrings(source);
    WriteDatabase(config_.out / kDatabase, rows);
    std::vector<std::string> outputs{kDatabase, kSettings};
    for (auto& f : Fonts()) {
        const std::string target = "Fonts/" + f.file;
        // The CJK file is copied for its first face only, which also keeps it from being listed
        // twice in the manifest.
        if (std::find(outputs.begin(), outputs.end(), target) != outputs.end()) continue;  // another face of it
        FileUtil::WriteAtomically(config_.out / target, FileUtil::ReadBytes(f.source));
        outputs.push_back(target);
    }
    FileUtil::WriteAtomically(config_.out / kSettings, Settings().dump(1) + "\n");
    // Recorded only after every output is written, so a run that throws earlier is not taken for a
    // finished one.
    manifest.Record("localize", inputs, outputs);
    log_ << fmt::format("bake: localize {} keys x {} languages, {} fonts in {:.1f} s\n", rows.size(), kLanguages,
                        Fonts().size(),
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// A missing database is reported alone, since the other checks come after that return. Problems
// found later are gathered together.
std::vector<std::string> LocalizeStep::Verify(const fs::path& dir) {
    std::vector<std::string> problems;
    const fs::path file = dir / kDatabase;
    if (!fs::is_regular_file(file)) return {std::string(kDatabase) + ": missing"};
    try {
        Database db(file, true);
        std::string select = "SELECT key";
        for (const char* c : Columns()) select += fmt::format(", {}", c);
        auto rows = db.Prepare(select + " FROM LocalizeData");
        std::set<std::string> keys;
        while (db.Step(rows.get())) {
            // SQLite's text pointer lasts only until the next step, so the key is copied; a NULL
            // key becomes an empty string.
            auto* k = sqlite3_column_text(rows.get(), 0);
            std::string key = k ? reinterpret_cast<const char*>(k) : "";
            keys.insert(key);
            // Result columns count from 0 with the key first, so language l is at l + 1, unlike
            // the l + 2 used for binding.
            for (size_t l = 0; l < kLanguages; ++l) {
                auto* t = sqlite3_column_text(rows.get(), static_cast<int>(l + 1));
                if (!t || !*t) problems.push_back(fmt::format("{}: [{}] has no {} text", kDatabase, key, Columns()[l]));
            }
        }
        // Stories 1 to 7 each need a name and a description, 14 keys in all.
        for (int s = 1; s <= 7; ++s)
            for (const char* prefix : {"STORY_NAME_", "STORY_DESC_"})
                if (!keys.count(fmt::format("{}{}", prefix, s))) problems.push_back(fmt::format("{}: key {}{} missing", kDatabase, prefix, s));
    } catch (const BakeError& e) {
        // A database that can't be read becomes one more line, and the font and settings checks
        // still run.
        problems.push_back(e.what());
    }
    for (auto& f : Fonts())
        if (!fs::is_regular_file(dir / "Fonts" / f.file)) problems.push_back("Fonts/" + f.file + ": missing");
    if (!fs::is_regular_file(dir / kSettings)) problems.push_back(std::string(kSettings) + ": missing");
    return problems;
}

}  // namespace bake
