#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/AdSource.h"
#include "sdk/MobileAdsTypes.h"
#include "sdk/SdkEvent.h"

namespace qm::sdk {

// What the four full-screen kinds (interstitial, rewarded, rewarded interstitial, app-open)
// share: one loaded creative, shown once by the SDK's presenter, and the full-screen events.
// Show is called on the main thread; every event arrives on the SDK's worker thread.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(AdFormat format, std::string adUnitId, AdCreative creative);
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;
    SdkEvent<AdError> OnAdFullScreenContentFailed;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<> OnAdClicked;
    SdkEvent<AdValue> OnAdPaid;

    // True until the ad has been shown or destroyed.
    bool CanShowAd() const;
    // Its events stop; an ad on screen stays until closed, silently.
    void Destroy();
    bool destroyed() const { return destroyed_; }

    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return adUnitId_; }
    const AdCreative& creative() const { return creative_; }

    // Called by the presenter on the main thread; each posts its events to the worker.
    void PresenterOpened();
    void PresenterEarned();
    void PresenterClosed();

protected:
    // Shows the ad; `onEarned` (rewarded kinds) runs on the worker when the reward is earned.
    void ShowAd(std::function<void(Reward)> onEarned);

private:
    void Post(std::function<void(FullScreenAd&)> job);
    void Fail(std::string message);

    AdFormat format_;
    std::string adUnitId_;
    AdCreative creative_;
    std::function<void(Reward)> onEarned_;
    std::atomic<bool> shown_ = false;
    std::atomic<bool> destroyed_ = false;
};

}  // namespace qm::sdk
