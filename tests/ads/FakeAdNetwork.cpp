/*
 * Plays an ad network whose outcome the test sets through public fields. A request is noted in the
 * shared journal, its result is fixed from the fields at that moment, and Answer delivers it at
 * once or leaves it for Update to count down. Closing a shown interstitial or app-open ad is left
 * to the test, which calls the stored callback itself.
 */
#include "tests/ads/FakeAdNetwork.h"

namespace qm::testing {

// Placement 1 with the extra "@1" gives "GoogleAdmob.ShowBanner(1@1)".
void FakeAdNetwork::Note(const std::string& operation, AdPlacement::Type placement, const std::string& extra) {
    journal_.push_back(ToString(network_) + "." + operation + "(" + placement.ToString() + extra + ")");
}

void FakeAdNetwork::Answer(std::function<void()> answer) {
    // With no delay the callback runs before the request returns, so callers are also tested
    // against an answer that arrives inside their own call.
    if (answerAfterFrames <= 0) {
        answer();
        return;
    }
    pending_.push_back({answerAfterFrames, std::move(answer)});
}

void FakeAdNetwork::Update() {
    // Due answers are moved out before any is called, because a callback may make a new request
    // and so add to pending_, which would invalidate the iterator. A request added that way starts
    // counting at the next Update.
    std::vector<std::function<void()>> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // A delay of 3 is answered in the third Update after the request.
        if (--it->framesLeft <= 0) {
            due.push_back(std::move(it->answer));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& answer : due) answer();
}

RewardResult FakeAdNetwork::ScriptedReward() const {
    switch (fill) {
        case Fill::Fills: return {RewardResult::Type::Finished, ""};
        case Fill::Cancels: return {RewardResult::Type::Canceled, ""};
        case Fill::StillLoading: return {RewardResult::Type::Loading, ToString(network_) + " still loading"};
        case Fill::NoFill: break;
    }
    // Reached for NoFill, which breaks out of the switch, so the function returns a failure for
    // any value not handled above.
    return {RewardResult::Type::LoadFailed, ToString(network_) + " no fill"};
}

void FakeAdNetwork::ShowBanner(AdPlacement::Type placementType, BoolDelegate onAdLoaded) {
    ShowBanner(placementType, BannerTransform::defaultValue, std::move(onAdLoaded));
}

void FakeAdNetwork::ShowBanner(AdPlacement::Type placementType, const BannerTransform& bannerTransform,
                               BoolDelegate onAdLoaded) {
    Note("ShowBanner", placementType, "@" + std::to_string(static_cast<int>(bannerTransform.adPosition)));
    // Read now rather than in the callback, so changing fill while an answer is pending affects
    // only later requests.
    const bool fills = fill == Fill::Fills;
    Answer([onAdLoaded, fills] { onAdLoaded(fills); });
}

void FakeAdNetwork::HideBanner() { ++hideBannerCalls; }

void FakeAdNetwork::ShowInterstitial(AdPlacement::Type placementType, InterstitialDelegate onAdClosed) {
    Note("ShowInterstitial", placementType);
    // Held until the test calls it. A second show before that replaces the first callback, which
    // is then never answered.
    pendingInterstitialClose = std::move(onAdClosed);
}

void FakeAdNetwork::RequestInterstitialNoShow(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded,
                                              bool /*showLoading*/) {
    Note("RequestInterstitialNoShow", placementType);
    const bool fills = fill == Fill::Fills;
    Answer([onAdLoaded, fills] { onAdLoaded(fills); });
}

void FakeAdNetwork::AnswerLoad(const char* operation, AdPlacement::Type placementType, RewardDelegate onAdLoaded) {
    Note(operation, placementType);
    const RewardResult result = ScriptedReward();
    Answer([onAdLoaded, result] { onAdLoaded(result); });
}

void FakeAdNetwork::RequestInterstitialRewardedNoShow(AdPlacement::Type placementType, RewardDelegate onAdLoaded) {
    AnswerLoad("RequestInterstitialRewardedNoShow", placementType, std::move(onAdLoaded));
}

void FakeAdNetwork::ShowInterstitialRewarded(AdPlacement::Type placementType, RewardDelegate onAdClosed) {
    Note("ShowInterstitialRewarded", placementType);
    // Finishes at once, whatever fill and answerAfterFrames say.
    onAdClosed({RewardResult::Type::Finished, ""});
}

void FakeAdNetwork::Reward(AdPlacement::Type placementType, RewardDelegate onFinish) {
    Note("Reward", placementType);
    // On this path the outcome comes from events the test raises on lastRewardAd; fill, the delay
    // and answersTwice play no part. The callback has been moved into the object, so the method
    // must return here.
    if (rewardThroughAdObject) {
        lastRewardAd = std::make_shared<RewardAdObject>(placementType, std::move(onFinish));
        lastRewardAd->SetState(AdObjectState::Ready);
        lastRewardAd->OnAdShowing();
        return;
    }
    const RewardResult result = ScriptedReward();
    const bool twice = answersTwice;
    Answer([onFinish, result, twice] {
        onFinish(result);
        // The second answer contradicts the first: Finished is followed by Canceled, and any other
        // result by Finished. A caller that fails to ignore it would end up with the wrong
        // outcome.
        if (twice) onFinish({result.IsFinished() ? RewardResult::Type::Canceled : RewardResult::Type::Finished, ""});
    });
}

void FakeAdNetwork::RequestAppOpenAd(AdPlacement::Type placementType, RewardDelegate onAdLoaded) {
    AnswerLoad("RequestAppOpenAd", placementType, std::move(onAdLoaded));
}

void FakeAdNetwork::ShowAppOpenAd(AdPlacement::Type placementType, InterstitialDelegate onAdClosed) {
    Note("ShowAppOpenAd", placementType);
    // An ad that is not ready is reported as false immediately, and any close callback stored
    // earlier stays in place.
    if (!appOpenReady) {
        onAdClosed(false);
        return;
    }
    pendingAppOpenClose = std::move(onAdClosed);
}

}  // namespace qm::testing
