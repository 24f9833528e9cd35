#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Key-value preference store (string, int, float) kept in one JSON file:
// {"key": {"type": "int", "value": 3}, ...}. The file is read on construction; values set
// since the last Save are readable at once and reach the disk only when Save is called.
class Prefs {
public:
    // A file larger than this is not a preference file; Save refuses to write one.
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;
    // An entry is an object of scalars: anything nested deeper is damage.
    static constexpr int kMaxEntryDepth = 2;
    // A damaged entry up to this size is kept under a dated key; a larger one stays in a copy
    // of the whole file beside it.
    static constexpr size_t kMaxKeptEntryBytes = size_t{64} << 10;
    // Infix of the key under which a damaged entry is kept: "{key}_DAMAGED_{yyyyMMdd-HHmmss}".
    static constexpr const char* kDamagedInfix = "_DAMAGED_";

    explicit Prefs(std::string filePath);

    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    // A missing key, or one of another type, gives the default.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    bool HasKey(const std::string& key) const { return values_.count(key) > 0; }
    void DeleteKey(const std::string& key) { values_.erase(key); }
    void DeleteAll() { values_.clear(); }

    // Keeps the file as it was in backupPath(), then replaces it durably, so that a crash at
    // any instant leaves either the old or the new file. Returns false (and logs) on failure.
    bool Save();
    // Replaces the values with the file's, entry by entry: an entry that cannot be read is
    // logged and kept aside, every other one is kept. A file that is not a JSON object at all
    // is moved aside whole, and the backup is read instead, if it can be; else the store
    // starts empty. A temporary file left by a killed save is removed.
    void Load();

    const std::string& filePath() const { return path_; }
    std::string backupPath() const { return path_ + ".bak"; }

private:
    using Value = std::variant<std::string, int, float>;
    // Reads one file's entries into values_; false when it is not a preference file at all.
    bool ReadEntries(const std::string& file, std::string& why);
    void KeepDamagedEntry(const std::string& file, const std::string& key, std::string_view text,
                          const std::string& reason, bool& fileKept);
    void KeepDamagedFile(const std::string& reason);

    std::string path_;
    std::map<std::string, Value> values_;
};

}  // namespace engine
