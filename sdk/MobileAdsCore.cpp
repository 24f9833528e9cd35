/*
 * Routes ad loads from the public MobileAds calls to a pluggable source and brings the answers
 * back on one worker thread. A single MobileAdsCore, created on first use, holds the source, the
 * request configuration and the initialised flag under mutex_. Load hands the request to the
 * source, whose answer is turned into either a creative or an error inside a job posted through
 * Deliver. A source has to be set before the first load, or that load ends in an internal error.
 * The rest of the code gives text forms of value types and the adaptive banner size.
 */
#include "sdk/MobileAdsCore.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "sdk/MobileAds.h"

namespace qm::sdk {

namespace {

std::unique_ptr<MobileAdsCore>& Slot() {
    static std::unique_ptr<MobileAdsCore> core;
    return core;
}

LoadAdError MakeError(int code, std::string message) {
    LoadAdError error;
    error.code = code;
    error.message = std::move(message);
    error.domain = LoadAdError::kDomain;
    return error;
}

}  // namespace

// Any MobileAds call lands here, so even IsInitialized creates the core. After Reset the next call
// builds a new one with no source, a default configuration and the initialised flag off.
MobileAdsCore& MobileAdsCore::Get() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<MobileAdsCore>();
    return *slot;
}

void MobileAdsCore::Reset() { Slot().reset(); }

MobileAdsCore::~MobileAdsCore() {
    // The source goes first: it answers nothing once destroyed, so nothing posts afterwards.
    std::unique_ptr<AdSource> source;
    {
        // Once source_ is empty, a job still running on the worker that calls Load gets the
        // internal error instead of a dying source. The source is destroyed with the lock released
        // and while worker_ still exists.
        std::lock_guard lock(mutex_);
        source = std::move(source_);
    }
    source.reset();
}

void MobileAdsCore::SetSource(std::unique_ptr<AdSource> source) {
    // Declared outside the locked block so that the old source is destroyed after mutex_ is
    // released. A null source is accepted and leaves loads without one.
    std::unique_ptr<AdSource> old;
    {
        std::lock_guard lock(mutex_);
        if (source_)
            engine::Log::Warning("Mobile Ads: the ad source is replaced; loads still waiting on the old one are dropped");
        old = std::move(source_);
        source_ = std::move(source);
    }
}

// Any kind other than NoFill becomes a network error, so a caller must sort out filled outcomes
// first, as Load does. The source's own message wins over the default text.
LoadAdError MobileAdsCore::ErrorOf(const AdLoadOutcome& outcome) {
    if (outcome.kind == AdLoadOutcome::Kind::NoFill)
        return MakeError(LoadAdError::kNoFill, outcome.message.empty() ? "No fill." : outcome.message);
    return MakeError(LoadAdError::kNetworkError, outcome.message.empty() ? "The ad failed to load." : outcome.message);
}

// Reports through done with exactly one of creative and error set, and also posts its own early
// failures to the worker, so callers have a single path to handle.
void MobileAdsCore::Load(AdFormat format, const std::string& adUnitId, Loaded done) {
    if (adUnitId.empty()) {
        Deliver([done] { done(std::nullopt, MakeError(LoadAdError::kInvalidRequest, "Invalid ad unit ID: empty.")); });
        return;
    }
    // Held across the call into the source so that SetSource cannot swap it out midway. Deliver
    // takes no lock of this class, so posting from here, or a source that answers from within its
    // own Load, does not block on mutex_.
    std::lock_guard lock(mutex_);
    if (!source_) {
        Deliver([done] {
            done(std::nullopt, MakeError(LoadAdError::kInternalError, "No ad source was given to the Mobile Ads SDK."));
        });
        return;
    }
    // The source answers on its own thread; the answer moves to the SDK's worker.
    source_->Load(format, adUnitId, [this, done](AdLoadOutcome outcome) {
        Deliver([done, outcome = std::move(outcome)] {
            if (outcome.kind == AdLoadOutcome::Kind::Filled && outcome.creative && outcome.creative->picture) {
                done(outcome.creative, std::nullopt);
            } else if (outcome.kind == AdLoadOutcome::Kind::Filled) {
                // A fill counts only with a creative that has a picture, so done can rely on both
                // when it gets no error.
                done(std::nullopt, MakeError(LoadAdError::kInternalError, "The ad came without a picture."));
            } else {
                done(std::nullopt, ErrorOf(outcome));
            }
        });
    });
}

// Without a source the report is dropped silently.
void MobileAdsCore::ReportImpression(const std::string& adId) {
    std::lock_guard lock(mutex_);
    if (source_) engine::Guarded("AdSource.ReportImpression", [&] { source_->ReportImpression(adId); });
}

void MobileAdsCore::Deliver(WorkerThread::Job job) { worker_.Post(std::move(job)); }

RequestConfiguration MobileAdsCore::configuration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

void MobileAdsCore::SetConfiguration(RequestConfiguration configuration) {
    std::lock_guard lock(mutex_);
    configuration_ = std::move(configuration);
}

bool MobileAdsCore::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void MobileAdsCore::MarkInitialized() {
    std::lock_guard lock(mutex_);
    initialized_ = true;
}

// The public entry point.

void MobileAds::UseSource(std::unique_ptr<AdSource> source) { MobileAdsCore::Get().SetSource(std::move(source)); }

// Initialisation completes on the worker, so IsInitialized may still be false when this returns.
// The flag is set before onComplete runs, which lets the callback start from an initialised SDK.
// The job may refer to core because core owns the worker that runs it.
void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    MobileAdsCore& core = MobileAdsCore::Get();
    core.Deliver([&core, onComplete = std::move(onComplete)] {
        core.MarkInitialized();
        InitializationStatus status;
        status.adapterStatusMap["com.google.android.gms.ads.MobileAds"] = {AdapterStatus::State::Ready, "Ready"};
        if (onComplete) onComplete(status);
    });
}

bool MobileAds::IsInitialized() { return MobileAdsCore::Get().initialized(); }

void MobileAds::SetRequestConfiguration(RequestConfiguration configuration) {
    MobileAdsCore::Get().SetConfiguration(std::move(configuration));
}

RequestConfiguration MobileAds::GetRequestConfiguration() { return MobileAdsCore::Get().configuration(); }

// The answer carries an error every time, so onClosed never sees an empty optional here.
void MobileAds::OpenAdInspector(std::function<void(const std::optional<AdInspectorError>&)> onClosed) {
    MobileAdsCore::Get().Deliver([onClosed = std::move(onClosed)] {
        AdInspectorError error;
        error.code = 0;
        error.message = "The ad inspector is not available in this build.";
        error.domain = LoadAdError::kDomain;
        if (onClosed) onClosed(error);
    });
}

void MobileAds::ResetForTests() { MobileAdsCore::Reset(); }

// Value types.

const char* ToString(AdValue::PrecisionType precision) {
    switch (precision) {
        case AdValue::PrecisionType::Unknown: return "UNKNOWN";
        case AdValue::PrecisionType::Estimated: return "ESTIMATED";
        case AdValue::PrecisionType::PublisherProvided: return "PUBLISHER_PROVIDED";
        case AdValue::PrecisionType::Precise: return "PRECISE";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "UNKNOWN";
}

// One ready adapter gives "Ready (1 of 1 adapters)"; one ready out of two gives "NotReady (1 of 2
// adapters)". An empty map counts as ready, because 0 equals 0.
std::string ToString(const InitializationStatus& status) {
    size_t ready = 0;
    for (const auto& [name, adapter] : status.adapterStatusMap)
        if (adapter.initializationState == AdapterStatus::State::Ready) ++ready;
    return (ready == status.adapterStatusMap.size() ? std::string("Ready") : std::string("NotReady")) + " (" +
           std::to_string(ready) + " of " + std::to_string(status.adapterStatusMap.size()) + " adapters)";
}

// Integer division, then the clamp: 320 / 7 = 45 is raised to 50, 411 / 7 = 58 stays, and 728 / 7
// = 104 is cut to 90. A width of zero or less, kFullWidth included, is computed as 360 and gives
// 51, while size.width keeps the value passed in.
AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    AdSize size;
    size.width = width;
    size.adaptive = true;
    // The SDK's adaptive height: about a seventh of the width, between 50 and 90 dp.
    const int basis = width > 0 ? width : 360;
    size.height = std::clamp(basis / 7, 50, 90);
    return size;
}

}  // namespace qm::sdk
