#pragma once
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace qm::sdk {

// Appends one JSON object per line to "<folder>/YYYY-MM-DD.jsonl", the file of the local day:
// {"time": ISO-8601 local time, "kind": ..., "name": ..., "params": {...}}. Each line is written
// and flushed before Append returns, so a killed process loses nothing already logged.
class JsonLinesLog {
  public:
    // Returns false (with a logged error) when the line could not be written.
    bool Append(const std::string& folder, const std::string& kind, const std::string& name,
                const nlohmann::json& params = nlohmann::json::object());

    // The file Append writes today, for a given folder.
    static std::string FileFor(const std::string& folder);

  private:
    std::mutex mutex_;
};

}  // namespace qm::sdk
