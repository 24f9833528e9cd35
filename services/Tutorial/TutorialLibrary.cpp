/*
 * Turns JSON records into shared tutorial data, loading each one on demand together with the
 * records it requires. Get answers from the cache and otherwise calls Read, which calls Get again
 * for each requirement, so one request can load a whole tree, depth first. The levels of that
 * recursion share the cache and the set of names now being read. Only successful reads are cached,
 * so a record that failed is read and logged again on the next request.
 */
#include "services/Tutorial/TutorialLibrary.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

namespace qm {

namespace {

using nlohmann::json;

// Reads the optional member `key` into out when it has the wanted type; a member of another
// type is an error.
template <typename T, typename Check>
bool ReadMember(const json& doc, const char* key, Check isType, T& out, std::string& error) {
    auto it = doc.find(key);
    // A missing member leaves out untouched, so the default the caller put there stays.
    if (it == doc.end()) return true;
    if (!((*it).*isType)()) {
        error = std::string("\"") + key + "\" is of the wrong type";
        return false;
    }
    out = it->get<T>();
    return true;
}

}  // namespace

bool TutorialLibrary::IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    // Neither '/' nor '.' passes, so a name cannot point outside the record folder. The unsigned
    // char parameter matters: std::isalnum is undefined for negative values.
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

std::shared_ptr<const TutorialData> TutorialLibrary::Get(const std::string& name) {
    if (auto it = records_.find(name); it != records_.end()) return it->second;
    auto record = Read(name);
    if (record) records_.emplace(name, record);
    return record;
}

std::shared_ptr<const TutorialData> TutorialLibrary::Read(const std::string& name) {
    if (!IsPlainName(name)) {
        engine::Log::Error("Tutorial record name \"{}\" is not a plain name", name);
        return nullptr;
    }
    const std::string path = std::string(kFolder) + "/" + name;
    const json doc = engine::Engine::Current().resources().LoadRecord(path);
    if (!doc.is_object()) {
        engine::Log::Error("Tutorial record {} is missing or not a JSON object", path);
        return nullptr;
    }
    auto record = std::make_shared<TutorialData>();
    record->name = name;
    json required = json::array();
    // Read at 64 bits and narrowed only after the range check, so an oversized number is refused
    // instead of wrapping into a small count.
    int64_t repeatTimes = record->repeatTimes;
    std::string error;
    // The chain stops at the first bad member, so error names that one.
    const bool ok = ReadMember(doc, "id", &json::is_string, record->id, error) &&
                    ReadMember(doc, "tutObject", &json::is_string, record->tutObject, error) &&
                    ReadMember(doc, "textDialog", &json::is_string, record->textDialog, error) &&
                    ReadMember(doc, "saveOnDone", &json::is_boolean, record->saveOnDone, error) &&
                    ReadMember(doc, "repeatTimes", &json::is_number_integer, repeatTimes, error) &&
                    ReadMember(doc, "requireTutorials", &json::is_array, required, error);
    if (ok && (repeatTimes < 1 || repeatTimes > kMaxRepeatTimes))
        error = "\"repeatTimes\" must be from 1 to " + std::to_string(kMaxRepeatTimes);
    if (ok && !std::all_of(required.begin(), required.end(), [](const json& n) { return n.is_string(); }))
        error = "\"requireTutorials\" must list record names";
    if (!error.empty()) {
        engine::Log::Error("Tutorial record {}: {}", path, error);
        return nullptr;
    }
    // A cycle of requirements would wait for ever: the edge that closes it is dropped.
    reading_.insert(name);
    record->repeatTimes = static_cast<int>(repeatTimes);
    for (const auto& entry : required) {
        const std::string other = entry.get<std::string>();
        // If A requires B and B requires A, asking for A first drops A from B's list, while A
        // keeps B.
        if (reading_.count(other)) {
            engine::Log::Error("Tutorial record {}: requiring \"{}\" closes a cycle; left out", path, other);
            continue;
        }
        if (auto requirement = Get(other))
            record->requireTutorials.push_back(std::move(requirement));
        else
            engine::Log::Error("Tutorial record {}: required tutorial \"{}\" cannot be read; left out", path, other);
    }
    // Every failing return comes before the insert above, so no name stays behind in the set.
    reading_.erase(name);
    return record;
}

}  // namespace qm
