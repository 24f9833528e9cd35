#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "sdk/HttpClient.h"
#include "sdk/RemoteConfigSource.h"
#include "sdk/RemoteConfigStore.h"
#include "sdk/RemoteConfigValue.h"
#include "sdk/WorkerThread.h"

namespace qm::sdk {

// Stand-in for the remote-configuration SDK: in-app defaults, a fetch from the source given on
// the command line (http(s) through libcurl, or a file), activation, and reads of the active
// values. The values activated last are kept in the data folder and are active from the start
// of the next launch. With no source, a fetch succeeds at once with nothing new, so the
// defaults and the kept values serve. Fetch and activation answer on worker threads; reads may
// come from any thread.
class RemoteConfigService {
  public:
    static constexpr size_t kMaxBodyBytes = 256 * 1024;

    struct Settings {
        std::string source;                        // "--remote-config URL"; empty = embedded
        std::chrono::milliseconds fetchTimeout{5000};  // wall clock, the whole transfer
    };
    using FetchDone = std::function<void(const std::optional<RemoteConfigError>& error)>;
    using ActivateDone = std::function<void(bool activated)>;

    RemoteConfigService();
    ~RemoteConfigService();

    // False (and why) for a source that is not a usable URL; the old settings stay.
    bool Configure(Settings settings, std::string* error = nullptr);

    void SetDefaults(std::map<std::string, std::string> defaults);
    // Fetches unless the kept values came from the same source less than
    // minimumCacheExpiration ago; answers on a worker thread.
    void FetchAsync(std::chrono::seconds minimumCacheExpiration, FetchDone done);
    // Makes the last fetched values active and keeps them; true when there were any.
    void ActivateAsync(ActivateDone done);

    ConfigValue GetValue(const std::string& key) const;

  private:
    void LoadLocked() const;
    void FinishFetch(const RemoteConfigFetch& fetch, const FetchDone& done);

    mutable std::mutex mutex_;
    Settings settings_;
    RemoteConfigSource source_;
    std::map<std::string, std::string> defaults_;
    mutable std::optional<RemoteConfigSnapshot> active_;  // loaded from the data folder on first use
    mutable std::string folder_;
    std::optional<RemoteConfigSnapshot> fetched_;
    WorkerThread worker_;
    HttpClient http_;  // last: its transfers end before anything they touch goes
};

}  // namespace qm::sdk
