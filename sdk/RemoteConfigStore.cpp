/*
 * Writes the activated values to one JSON file in the data folder and reads them back at a later
 * launch. Save serialises a snapshot and hands the text to an atomic file write; Load reads,
 * parses and checks the shape before it builds a snapshot. A file is taken whole or not at all, so
 * a caller gets either a full set or an empty snapshot. Nothing is kept in memory between calls.
 */
#include "sdk/RemoteConfigStore.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/BoundedJson.h"
#include "engine/storage/Files.h"

namespace qm::sdk {

namespace {
// Gives each failed check in Load the same ending: one log line with the reason, then an empty
// snapshot whose fetchedAt of 0 reads as never fetched.
RemoteConfigSnapshot Damaged(const std::string& path, const std::string& why) {
    engine::Log::Error("remote config: the stored values in {} are damaged ({}); using the defaults", path, why);
    return {};
}
}  // namespace

std::string RemoteConfigStore::PathIn(const std::string& folder) {
    return (std::filesystem::path(folder) / kFileName).string();
}

RemoteConfigSnapshot RemoteConfigStore::Load(const std::string& folder) {
    std::string path = PathIn(folder);
    engine::Files::ReadResult file = engine::Files::ReadFile(path, kMaxFileBytes);
    if (file.error == engine::Files::ReadError::Missing) return {};  // nothing activated yet
    if (!file.ok()) return Damaged(path, file.Describe());
    std::string why;
    auto parsed = engine::BoundedJson::Parse(file.bytes, {kMaxFileBytes, 2}, why);
    if (!parsed) return Damaged(path, why);
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) return Damaged(path, "not a JSON object");
    auto source = doc.find("source");
    auto fetchedAt = doc.find("fetched_at");
    auto values = doc.find("values");
    // The end() tests must come before the type tests, since an iterator at the end may not be
    // dereferenced. A fractional time such as 1.5 is refused here, because it is not an integer.
    if (source == doc.end() || !source->is_string() || fetchedAt == doc.end() || !fetchedAt->is_number_integer() ||
        values == doc.end() || !values->is_object())
        return Damaged(path, "missing or mistyped members");
    RemoteConfigSnapshot snapshot;
    snapshot.sourceTag = source->get<std::string>();
    snapshot.fetchedAt = fetchedAt->get<int64_t>();
    for (auto& [key, value] : values->items()) {
        // One wrong member discards the values already copied, so a half-read set is not served.
        if (!value.is_string()) return Damaged(path, "a value that is not text");
        snapshot.values[key] = value.get<std::string>();
    }
    return snapshot;
}

bool RemoteConfigStore::Save(const std::string& folder, const RemoteConfigSnapshot& snapshot) {
    nlohmann::json doc = {{"source", snapshot.sourceTag}, {"fetched_at", snapshot.fetchedAt}, {"values", snapshot.values}};
    // With the replace handler, bytes that are not valid UTF-8 are stored as the replacement
    // character; the default handler would throw out of Save.
    std::string text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string why;
    if (engine::Files::WriteFileAtomic(PathIn(folder), text, &why)) return true;
    engine::Log::Error("remote config: cannot store the activated values in {}: {}", PathIn(folder), why);
    return false;
}

}  // namespace qm::sdk
