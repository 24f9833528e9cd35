#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdObject.h"
#include "ads/CustomMediation.h"
#include "ads/IAdsNetworkHelper.h"
#include "engine/core/Component.h"

namespace qm::testing {

// How a scripted network answers.
enum class Fill { Fills, NoFill, Cancels, StillLoading };

// A network adapter whose answers a test scripts. Every request is written to the shared
// journal as "<network>.<operation>(<placement>)". Answers come at once, or after the given
// number of frames, or (for rewarded videos) through a RewardAdObject the test drives.
class FakeAdNetwork : public engine::Component, public IAdsNetworkHelper {
public:
    FakeAdNetwork(AD_NETWORK network, std::vector<std::string>& journal) : network_(network), journal_(journal) {}

    Fill fill = Fill::Fills;
    int answerAfterFrames = 0;
    // Rewarded videos are answered by the ad object's events instead of by `fill`.
    bool rewardThroughAdObject = false;
    // A faulty SDK: every rewarded answer is followed by a second, different one.
    bool answersTwice = false;
    std::shared_ptr<RewardAdObject> lastRewardAd;
    // App-open: whether one is ready to show.
    bool appOpenReady = true;
    InterstitialDelegate pendingInterstitialClose;
    InterstitialDelegate pendingAppOpenClose;
    int hideBannerCalls = 0;

    void ShowBanner(AdPlacement::Type placementType, BoolDelegate onAdLoaded) override;
    void ShowBanner(AdPlacement::Type placementType, const BannerTransform& bannerTransform,
                    BoolDelegate onAdLoaded) override;
    void HideBanner() override;
    void ShowInterstitial(AdPlacement::Type placementType, InterstitialDelegate onAdClosed) override;
    void RequestInterstitialNoShow(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded,
                                   bool showLoading) override;
    void RequestInterstitialRewardedNoShow(AdPlacement::Type placementType, RewardDelegate onAdLoaded) override;
    void ShowInterstitialRewarded(AdPlacement::Type placementType, RewardDelegate onAdClosed) override;
    void Reward(AdPlacement::Type placementType, RewardDelegate onFinish) override;
    void RequestAppOpenAd(AdPlacement::Type placementType, RewardDelegate onAdLoaded) override;
    void ShowAppOpenAd(AdPlacement::Type placementType, InterstitialDelegate onAdClosed) override;

    void Update() override;

private:
    void Note(const std::string& operation, AdPlacement::Type placement, const std::string& extra = "");
    void Answer(std::function<void()> answer);
    RewardResult ScriptedReward() const;
    void AnswerLoad(const char* operation, AdPlacement::Type placementType, RewardDelegate onAdLoaded);

    AD_NETWORK network_;
    std::vector<std::string>& journal_;
    struct Pending {
        int framesLeft;
        std::function<void()> answer;
    };
    std::vector<Pending> pending_;
};

}  // namespace qm::testing
