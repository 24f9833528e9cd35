/*
 * Serves configuration values from two layers, the activated remote snapshot and the in-app
 * defaults behind it. A fetch only parks its result in fetched_; ActivateAsync moves it into
 * active_ and saves it, so reads do not change until then. The usual order is Configure,
 * SetDefaults, FetchAsync, ActivateAsync, with GetValue possible at any point. mutex_ guards all
 * of this state and is released before callbacks run.
 */
#include "sdk/RemoteConfigService.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "sdk/WallClock.h"

namespace qm::sdk {

namespace {
// Wall-clock time, because fetchedAt is saved and compared again in a later launch, where a steady
// clock would mean nothing.
int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(WallClock::Now().time_since_epoch()).count();
}
}  // namespace

RemoteConfigService::RemoteConfigService() : worker_("remote config sdk"), http_("remote config http") {}

RemoteConfigService::~RemoteConfigService() = default;

// Parsing comes first, so a bad source leaves both settings_ and source_ untouched. Values already
// active or fetched stay as they are.
bool RemoteConfigService::Configure(Settings settings, std::string* error) {
    auto source = RemoteConfigSource::Parse(settings.source, error);
    if (!source) return false;
    std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
    source_ = std::move(*source);
    return true;
}

// The caller must hold mutex_. The result sticks: if the first use comes before an engine exists,
// folder_ stays empty and this object neither loads nor saves kept values.
void RemoteConfigService::LoadLocked() const {
    if (active_) return;
    auto* engine = engine::Engine::CurrentOrNull();
    folder_ = engine ? engine->paths().PersistentData() : std::string();
    active_ = folder_.empty() ? RemoteConfigSnapshot{} : RemoteConfigStore::Load(folder_);
}

void RemoteConfigService::SetDefaults(std::map<std::string, std::string> defaults) {
    std::lock_guard lock(mutex_);
    LoadLocked();
    defaults_ = std::move(defaults);
}

ConfigValue RemoteConfigService::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    LoadLocked();
    if (auto it = active_->values.find(key); it != active_->values.end()) return {it->second, ValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::Default};
    return {};
}

void RemoteConfigService::FetchAsync(std::chrono::seconds minimumCacheExpiration, FetchDone done) {
    RemoteConfigSource source;
    bool fresh = false;
    std::chrono::milliseconds timeout{};
    {
        std::lock_guard lock(mutex_);
        LoadLocked();
        source = source_;
        timeout = settings_.fetchTimeout;
        int64_t age = NowSeconds() - active_->fetchedAt;
        // Age is measured on the active snapshot, so a fetch that was never activated does not
        // count. Fetched at 1000 and asked at 1500, a minimum of 600 is fresh (500 < 600) and a
        // minimum of 0 never is. A negative age means the clock was set back, and the values are
        // fetched again.
        fresh = active_->fetchedAt > 0 && active_->sourceTag == source.Tag() && age >= 0 &&
                age < minimumCacheExpiration.count();
    }
    if (source.kind == RemoteConfigSource::Kind::None || fresh) {
        // Nothing to fetch: what is active stays active.
        worker_.Post([done = std::move(done)] {
            if (done) done(std::nullopt);
        });
        return;
    }
    if (source.kind == RemoteConfigSource::Kind::File) {
        worker_.Post([this, path = source.filePath, done = std::move(done)] {
            FinishFetch(ReadRemoteConfigFile(path, kMaxBodyBytes), done);
        });
        return;
    }
    HttpRequest request{source.url, timeout, kMaxBodyBytes};
    http_.Get(std::move(request), [this, done = std::move(done)](const HttpResponse& response) {
        RemoteConfigFetch fetch;
        // Tested before completed() so that an oversized answer is reported as bad content, not as
        // an unreachable server. The size in the text has to follow kMaxBodyBytes.
        if (response.failure == HttpResponse::Failure::TooLarge)
            fetch.error = RemoteConfigError{RemoteConfigError::kBadContent, "the answer is over 256 KiB"};
        else if (!response.completed())
            fetch.error = RemoteConfigError{RemoteConfigError::kUnreachable, response.message};
        else if (!response.ok())
            fetch.error = RemoteConfigError{RemoteConfigError::kUnreachable, "HTTP status " + std::to_string(response.status)};
        else
            fetch = ParseRemoteConfigBody(response.body);
        FinishFetch(fetch, done);
    });
}

// A failed fetch leaves an earlier unactivated result in place. done runs after the lock is
// released, so it may call back into the service.
void RemoteConfigService::FinishFetch(const RemoteConfigFetch& fetch, const FetchDone& done) {
    if (!fetch.error) {
        std::lock_guard lock(mutex_);
        fetched_ = RemoteConfigSnapshot{fetch.values, source_.Tag(), NowSeconds()};
    }
    if (done) done(fetch.error);
}

void RemoteConfigService::ActivateAsync(ActivateDone done) {
    worker_.Post([this, done = std::move(done)] {
        bool activated = false;
        {
            std::lock_guard lock(mutex_);
            LoadLocked();
            if (fetched_) {
                active_ = std::move(*fetched_);
                // Moving out of an optional leaves it engaged; without the reset the next
                // activation would install a moved-from snapshot and report true.
                fetched_.reset();
                activated = true;
                if (!folder_.empty()) RemoteConfigStore::Save(folder_, *active_);
            }
        }
        if (done) done(activated);
    });
}

}  // namespace qm::sdk
