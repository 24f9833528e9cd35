#pragma once
#include <map>
#include <string>
#include <variant>

namespace engine {

// Key-value preference store (string, int, float) kept in one JSON file:
// {"key": {"type": "int", "value": 3}, ...}. The file is read on construction; values set
// since the last Save are readable at once and reach the disk only when Save is called.
class Prefs {
public:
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

    // Writes a temporary file, syncs it and renames it over the old one, so that a crash at
    // any instant leaves either the old or the new file. Returns false (and logs) on failure.
    bool Save();
    // Replaces the values with the file's. A damaged file is moved aside and the store starts
    // empty.
    void Load();

    const std::string& filePath() const { return path_; }

private:
    using Value = std::variant<std::string, int, float>;
    void KeepDamagedFile(const std::string& reason);

    std::string path_;
    std::map<std::string, Value> values_;
};

}  // namespace engine
