/*
 * Keeps typed preferences in memory and moves them between one JSON file and the map values_.
 * Loading reads the file in bounds, cuts it into raw entries, then checks and converts them one at
 * a time, so damage in one costs only that entry. When the file as a whole cannot be used it is
 * renamed aside and the backup is tried. Saving turns the map into text, copies the present file
 * to the backup and then replaces it. Getters and setters touch only the map, so changes made
 * after the last successful save are lost on exit.
 */
#include "engine/storage/Prefs.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/JsonExcerpt.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/PrefsDocument.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// UTC, to the second. Two calls within one second give the same text, which is why the code that
// builds names from it also tries numbered suffixes.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// A free name beside file for a damaged copy of it.
std::string DamagedCopyName(const std::string& file) {
    const std::string stem = file + ".damaged-" + Timestamp();
    std::string name = stem;
    std::error_code ec;
    // With an error code, exists() returns false on failure instead of throwing, so the loop also
    // ends when the folder cannot be examined.
    for (int n = 1; fs::exists(name, ec); ++n) name = stem + "-" + std::to_string(n);
    return name;
}

bool FitsInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    if (!value.is_number_integer()) return false;
    const auto v = value.get<std::int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

}  // namespace

Prefs::Prefs(std::string filePath) : path_(std::move(filePath)) { Load(); }

// Assignment also replaces the stored type: SetInt over a key that held a float makes later
// GetFloat calls for it return their default.
void Prefs::SetString(const std::string& key, const std::string& value) { values_[key] = value; }
void Prefs::SetInt(const std::string& key, int value) { values_[key] = value; }
void Prefs::SetFloat(const std::string& key, float value) { values_[key] = value; }

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

bool Prefs::Save() {
    // Starting from an explicit object makes an empty store write "{}". A default json value would
    // write "null", which the next load would reject as not being an object.
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : values_) {
        if (auto* s = std::get_if<std::string>(&value))
            doc[key] = {{"type", "string"}, {"value", *s}};
        else if (auto* i = std::get_if<int>(&value))
            doc[key] = {{"type", "int"}, {"value", *i}};
        else
            doc[key] = {{"type", "float"}, {"value", std::get<float>(value)}};
    }
    // Invalid UTF-8 in a string is replaced rather than failing the whole save.
    std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    if (text.size() > kMaxFileBytes) {
        // The next start would refuse such a file; the one on disk stays as it is.
        Log::Error("prefs: not saved: {} bytes, more than the {} a preference file may hold", text.size(),
                   kMaxFileBytes);
        return false;
    }
    // The backup has to be taken before the write, while path_ still holds the previous contents.
    // A failed backup only warns, because losing the new values would be worse; a failed write
    // makes the save fail.
    std::string why;
    if (!Files::KeepBackup(path_, backupPath(), &why)) Log::Warning("prefs: saving without a backup: {}", why);
    if (!Files::WriteFileAtomic(path_, text, &why)) {
        Log::Error("prefs: {}", why);
        return false;
    }
    return true;
}

void Prefs::Load() {
    values_.clear();
    if (Files::RemoveStaleTemp(path_))
        Log::Info("prefs: removed {} left by an interrupted save", Files::TempPathFor(path_));
    std::string why;
    if (ReadEntries(path_, why)) return;
    // ReadEntries leaves why empty only when the file does not exist, so an empty reason separates
    // a first start from damage.
    const bool missing = why.empty();
    // The damaged file is moved away before the backup is read. If it stayed at path_, the next
    // Save would copy it over the good backup.
    if (!missing) KeepDamagedFile(why);
    // A missing file with a backup beside it is a restore that was not saved yet.
    std::string backupWhy;
    // Values taken from the backup live only in memory until the next Save writes them to path_.
    if (ReadEntries(backupPath(), backupWhy)) {
        Log::Warning("prefs: read the backup {} instead", backupPath());
        return;
    }
    if (!missing) Log::Error("prefs: no usable backup ({}); starting empty", backupWhy.empty() ? "none" : backupWhy);
}

bool Prefs::ReadEntries(const std::string& file, std::string& why) {
    why.clear();
    const Files::ReadResult read = Files::ReadFile(file, kMaxFileBytes);
    if (!read.ok()) {
        if (read.error != Files::ReadError::Missing) why = read.Describe();
        return false;
    }
    auto entries = PrefsDocument::Split(read.bytes, why);
    if (!entries) return false;
    // text points into read.bytes, so these records are usable only while that buffer lives, that
    // is, until this function returns.
    struct Damaged {
        std::string key;
        std::string_view text;
        std::string reason;
    };
    std::vector<Damaged> damaged;
    std::map<std::string, Value> loaded;
    for (const auto& entry : *entries) {
        // The erase happens before the new entry is judged. If a good "a" is followed by a damaged
        // "a", the earlier value is not revived and "a" is absent afterwards.
        loaded.erase(entry.key);  // the last of repeated keys wins, as in any JSON reader
        // Depth is tested before parsing so that a deeply nested value is never built. A normal
        // entry such as {"type": "int", "value": 3} has depth 1.
        if (entry.depth > kMaxEntryDepth) {
            damaged.push_back({entry.key, entry.text, fmt::format("nested {} levels deep", entry.depth)});
            continue;
        }
        const nlohmann::json doc = nlohmann::json::parse(entry.text, nullptr, false);
        // contains() must precede the lookup, since operator[] on a const json object requires the
        // key to exist.
        const nlohmann::json* type = doc.is_object() && doc.contains("type") ? &doc["type"] : nullptr;
        const nlohmann::json* value = doc.is_object() && doc.contains("value") ? &doc["value"] : nullptr;
        const bool ok = type && value && type->is_string();
        // The stored type decides, not the look of the number: "float" accepts 3, while "int" with
        // 2.5 or 3000000000 falls through to the damaged list.
        if (ok && *type == "string" && value->is_string())
            loaded[entry.key] = value->get<std::string>();
        else if (ok && *type == "int" && FitsInt(*value))
            loaded[entry.key] = value->get<int>();
        else if (ok && *type == "float" && value->is_number())
            loaded[entry.key] = value->get<float>();
        else
            damaged.push_back({entry.key, entry.text,
                               ok ? fmt::format("a {} holding {}", type->get<std::string>(), JsonExcerpt(*value, 40))
                                  : "not a typed value"});
    }
    // The good entries go into values_ first, so that KeepDamagedEntry sees every loaded key when
    // it looks for a free name.
    values_ = std::move(loaded);
    // Shared by all the damaged entries of this file, so that several oversized ones lead to a
    // single copy.
    bool fileKept = false;
    for (const auto& d : damaged) KeepDamagedEntry(file, d.key, d.text, d.reason, fileKept);
    return true;
}

void Prefs::KeepDamagedEntry(const std::string& file, const std::string& key, std::string_view text,
                             const std::string& reason, bool& fileKept) {
    // The raw JSON is stored as an ordinary string value, so the next Save writes it out like any
    // other preference. If the dated key is taken, "-2", "-3" and so on are tried.
    if (text.size() <= kMaxKeptEntryBytes) {
        const std::string stem = key + kDamagedInfix + Timestamp();
        std::string aside = stem;
        for (int n = 2; values_.count(aside); ++n) aside = stem + "-" + std::to_string(n);
        values_[aside] = std::string(text);
        Log::Error("prefs: entry \"{}\" of {} cannot be read ({}); kept as \"{}\"", key, file, reason, aside);
        return;
    }
    // Too big to ride along in the store: the file as it stands is kept beside it instead.
    if (!fileKept) {
        const std::string aside = DamagedCopyName(file);
        std::string why;
        // On failure fileKept stays false, so the next oversized entry attempts the copy again.
        fileKept = Files::KeepBackup(file, aside, &why);
        if (fileKept)
            Log::Error("prefs: entry \"{}\" of {} cannot be read ({}); the file is kept as {}", key, file, reason,
                       aside);
        else
            Log::Error("prefs: entry \"{}\" of {} cannot be read ({}) and could not be kept: {}", key, file, reason,
                       why);
        return;
    }
    Log::Error("prefs: entry \"{}\" of {} cannot be read ({}); it is in the copy kept beside", key, file, reason);
}

void Prefs::KeepDamagedFile(const std::string& reason) {
    const std::string aside = DamagedCopyName(path_);
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec)
        Log::Error("prefs: {} is damaged ({}) and could not be moved aside: {}", path_, reason, ec.message());
    else
        Log::Error("prefs: {} is damaged ({}); kept as {}", path_, reason, aside);
}

}  // namespace engine
