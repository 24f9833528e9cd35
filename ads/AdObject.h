#pragma once
#include <memory>
#include <string>

#include "ads/AdPlacement.h"
#include "ads/IAdsNetworkHelper.h"
#include "ads/RewardResult.h"

namespace qm {

enum class AdObjectState { None = 0, Loading = 1, Ready = 2, Showing = 3, Shown = 4, Closed = 5, LoadFailed = 6, ShowFailed = 7 };

const char* ToString(AdObjectState state);

// One ad an adapter tracks.
class AdObject {
public:
    explicit AdObject(AdPlacement::Type placement) : adPlacementType(placement) {}
    virtual ~AdObject() = default;

    AdObjectState State() const { return state; }
    void SetState(AdObjectState value) { state = value; }
    AdPlacement::Type AdPlacementType() const { return adPlacementType; }

    AdObjectState state = AdObjectState::None;
    AdPlacement::Type adPlacementType;
};

class InterstitialAdObject : public AdObject {
public:
    InterstitialAdObject(AdPlacement::Type placement, InterstitialDelegate onLoaded)
        : AdObject(placement), onAdLoaded(std::move(onLoaded)) {}
    bool CanShow() const { return state == AdObjectState::Ready; }

    InterstitialDelegate onAdLoaded;
    InterstitialDelegate onAdClosed;
};

class BannerAdObject : public AdObject {
public:
    BannerAdObject(AdPlacement::Type placement, InterstitialDelegate onLoaded)
        : AdObject(placement), onAdLoaded(std::move(onLoaded)) {}

    InterstitialDelegate onAdLoaded;
};

// A rewarded ad. The SDK's full-screen events may come twice, late or in either order; the
// result reaches onAdClosed exactly once:
// - earned and closed (either order): Finished;
// - closed without an earn: Canceled, unless the earn follows within the grace period;
// - failed to show: LoadFailed with the SDK's message.
// Events after the result are logged and dropped. A pending result is still delivered when
// this object has gone, so a reward earned at the last moment is never lost.
class RewardAdObject : public AdObject {
public:
    // Real seconds a close without an earn waits for an earn that is late.
    static constexpr double kLateEarnGraceSeconds = 1.0;

    RewardAdObject(AdPlacement::Type placement, RewardDelegate onClosed);
    bool CanShow() const { return state == AdObjectState::Ready; }

    // SDK events, on the main thread.
    void OnAdShowing();
    void OnUserEarnedReward();
    void OnAdClosed();
    void OnAdFailedToShow(const std::string& message);

    bool earned() const;
    bool resultDelivered() const;

    RewardDelegate onAdLoaded;
    RewardDelegate onAdClosed;

    // What has happened to this ad; shared with the wait for a late earn.
    struct Ledger;

private:
    void Deliver(RewardResult result);
    std::shared_ptr<Ledger> ledger_;
};

}  // namespace qm
