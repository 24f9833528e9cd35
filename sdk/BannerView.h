#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "sdk/AdSource.h"
#include "sdk/MobileAdsTypes.h"
#include "sdk/SdkEvent.h"

namespace qm::sdk {

// A banner of the SDK stand-in: loads with LoadAd and shows itself at its position once
// loaded, unless hidden. Show, Hide, LoadAd and Destroy are called on the main thread; the
// loaded, failed-to-load and paid events arrive on the SDK's worker thread.
class BannerView {
public:
    struct State;

private:
    std::shared_ptr<State> state_;  // first: the event references below point into it

public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // Takes the banner off the screen for good; its events stop.
    void Destroy();

    // What the presenter draws, shared with the load answers on the worker.
    struct State : std::enable_shared_from_this<State> {
        std::string adUnitId;
        AdSize size;
        AdPosition position;
        SdkEvent<> OnBannerAdLoaded;
        SdkEvent<LoadAdError> OnBannerAdLoadFailed;
        SdkEvent<AdValue> OnAdPaid;

        mutable std::mutex mutex;
        std::optional<AdCreative> creative;  // guarded
        int creativeGeneration = 0;          // guarded: grows with each new creative
        bool hidden = false;                 // guarded
        bool destroyed = false;              // guarded

        // The presenter put the creative of this generation on screen for the first time.
        void Impression(int generation);
        int impressions = 0;  // main thread only
    };

    SdkEvent<>& OnBannerAdLoaded;
    SdkEvent<LoadAdError>& OnBannerAdLoadFailed;
    SdkEvent<AdValue>& OnAdPaid;

    bool visible() const;  // loaded, not hidden, not destroyed
    const std::shared_ptr<State>& state() const { return state_; }
};

}  // namespace qm::sdk
