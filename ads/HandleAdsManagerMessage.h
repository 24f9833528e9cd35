#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/AdMobEvents.h"
#include "ads/AdPlacement.h"
#include "ads/RewardResult.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace qm {

// The game's side of the ads: load errors become analytics events, show errors the message
// popup, ad events analytics and revenue reports, and a full-screen ad mutes music and effects
// until it goes. Installs itself on the ads manager and the AdMob adapter's events when it
// starts; lives on a persistent object, and a second copy destroys itself.
class HandleAdsManagerMessage : public engine::Component {
public:
    // The live copy, or null.
    static HandleAdsManagerMessage* instance();

    static constexpr const char* kInterAdClosedTotalKey = "InterAdClosedTotal";
    static constexpr const char* kRewardAdClosedTotalKey = "RewardAdClosedTotal";
    static constexpr const char* kMessageParam = "message";
    static constexpr const char* kErrorPopupText = "There was a problem displaying this ads. {0}. Please try again later.";
    static constexpr const char* kTrimWarning =
        "Error message is longer than 40 characters. Excess characters will be trimmed";
    // Analytics parameter values stop short of the 40 characters the service accepts.
    static constexpr size_t kMaxLoggedMessage = 39;
    // The running counts log a campaign event at every 5th close up to the 20th.
    static constexpr int kCampaignStep = 5;
    static constexpr int kCampaignLast = 20;

    static void ShowError(const RewardResult& msg, const std::string& placementName);
    static void LogError(const std::string& message, const std::string& placementName);

    void OnInterAdClosed(AdPlacement::Type placement, bool success);
    void OnRewardAdClosed(AdPlacement::Type placement, const RewardResult& result);

    void OnInterstitialLoaded(AdPlacement::Type placement, const AdMobEventArgs& args);
    void OnInterstitialFailedToLoad(AdPlacement::Type placement, const AdMobEventArgs& args);
    void OnInterstitialOpening(AdPlacement::Type placement, const AdMobEventArgs& args);
    void OnInterstitialClosed(AdPlacement::Type placement, const AdMobEventArgs& args);
    void OnInterstitialFailedToShow(AdPlacement::Type placement, const AdMobEventArgs& args);
    void OnInterstitialImpression(AdPlacement::Type placement, const AdMobEventArgs& args);
    void OnAdsPaidEvent(AdPlacement::Type placement, const AdMobEventArgs& args);
    void OnRerwardAdUserEarnReward(AdPlacement::Type placement, const AdMobEventArgs& args);

    // Whether a full-screen ad has the sound muted right now.
    bool muted() const { return muted_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InstallManagerHooks();
    void SubscribeAdMobEvents();
    void Mute();
    void Unmute();

    bool duplicate_ = false;
    bool installed_ = false;
    bool subscribed_ = false;
    bool muted_ = false;
    // Read by the hooks left on the ads manager: they go quiet once this component has gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace qm
