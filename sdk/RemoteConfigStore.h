#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace qm::sdk {

// The values activated at the last launch, kept in "remote_config.json" in the data folder:
// {"source": tag, "fetched_at": unix seconds, "values": {key: text}}.
struct RemoteConfigSnapshot {
    std::map<std::string, std::string> values;
    std::string sourceTag;  // which source they came from (never the URL itself)
    int64_t fetchedAt = 0;  // when they were fetched, unix seconds; 0 = never
};

class RemoteConfigStore {
  public:
    static constexpr const char* kFileName = "remote_config.json";
    // Activated values come from bodies of at most 256 KiB; escaping can grow them a little.
    static constexpr size_t kMaxFileBytes = size_t{2} << 20;

    // Nothing stored gives an empty snapshot; a damaged file is logged and gives one too.
    static RemoteConfigSnapshot Load(const std::string& folder);
    // Written beside, synced and renamed over the old file, so a crash leaves the old or the
    // new values, never half of them. False (logged) when it could not be written.
    static bool Save(const std::string& folder, const RemoteConfigSnapshot& snapshot);
    static std::string PathIn(const std::string& folder);
};

}  // namespace qm::sdk
