#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "sdk/AdSource.h"
#include "sdk/MobileAdsTypes.h"
#include "sdk/WorkerThread.h"

namespace qm::sdk {

// What the ad kinds of the SDK stand-in share: the source, the request configuration and the
// worker thread every answer and event is delivered on. One per process; tests reset it.
class MobileAdsCore {
public:
    using Loaded = std::function<void(std::optional<AdCreative> creative, std::optional<LoadAdError> error)>;

    static MobileAdsCore& Get();
    static void Reset();

    MobileAdsCore() = default;
    ~MobileAdsCore();
    MobileAdsCore(const MobileAdsCore&) = delete;
    MobileAdsCore& operator=(const MobileAdsCore&) = delete;

    void SetSource(std::unique_ptr<AdSource> source);
    // Asks the source; `done` runs on the worker thread with a creative or the load error.
    void Load(AdFormat format, const std::string& adUnitId, Loaded done);
    void ReportImpression(const std::string& adId);
    // Runs the job on the worker thread.
    void Deliver(WorkerThread::Job job);

    RequestConfiguration configuration() const;
    void SetConfiguration(RequestConfiguration configuration);
    bool initialized() const;
    void MarkInitialized();

    // The load error an outcome that is not a fill becomes.
    static LoadAdError ErrorOf(const AdLoadOutcome& outcome);

private:
    mutable std::mutex mutex_;
    RequestConfiguration configuration_;
    bool initialized_ = false;
    WorkerThread worker_{"mobile-ads"};
    // After the worker: destroyed first, so no source thread posts to a worker that has gone.
    std::unique_ptr<AdSource> source_;
};

}  // namespace qm::sdk
