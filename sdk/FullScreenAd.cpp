/*
 * Runs one full-screen creative through its single showing. ShowAd claims the ad and gives it to
 * the presenter, which calls back PresenterOpened, PresenterEarned and PresenterClosed. These, and
 * failures too, go through Post, which delivers them by way of MobileAdsCore. The ad has to be
 * owned by a shared_ptr, since shared_from_this throws otherwise.
 */
#include "sdk/FullScreenAd.h"

#include "sdk/AdPresenter.h"
#include "sdk/MobileAdsCore.h"

namespace qm::sdk {

FullScreenAd::FullScreenAd(AdFormat format, std::string adUnitId, AdCreative creative)
    : format_(format), adUnitId_(std::move(adUnitId)), creative_(std::move(creative)) {}

bool FullScreenAd::CanShowAd() const { return !shown_ && !destroyed_; }

void FullScreenAd::Destroy() { destroyed_ = true; }

void FullScreenAd::Post(std::function<void(FullScreenAd&)> job) {
    MobileAdsCore::Get().Deliver([self = shared_from_this(), job = std::move(job)] {
        // Checked when the job runs, not when it is posted, so Destroy also silences events
        // already queued.
        if (!self->destroyed_) job(*self);
    });
}

void FullScreenAd::Fail(std::string message) {
    AdError error;
    error.code = 0;
    error.message = std::move(message);
    error.domain = LoadAdError::kDomain;
    Post([error](FullScreenAd& ad) { ad.OnAdFullScreenContentFailed.Fire(error); });
}

void FullScreenAd::ShowAd(std::function<void(Reward)> onEarned) {
    if (destroyed_) return;
    // The exchange lets one call through. The ad is spent from here on, even if presenting it
    // fails below.
    if (shown_.exchange(true)) {
        Fail("The ad has already been shown.");
        return;
    }
    // Stored after the claim, so a repeated ShowAd cannot replace the first caller's reward
    // callback.
    onEarned_ = std::move(onEarned);
    std::string whyNot;
    AdPresenter* presenter = AdPresenter::Ensure();
    if (!presenter) {
        Fail("There is no screen to show the ad on.");
        return;
    }
    if (!presenter->Present(shared_from_this(), &whyNot)) Fail(whyNot);
}

void FullScreenAd::PresenterOpened() {
    MobileAdsCore::Get().ReportImpression(creative_.id);
    AdValue value;
    value.valueMicros = creative_.valueMicros;
    value.currencyCode = creative_.currency;
    value.precision = static_cast<AdValue::PrecisionType>(creative_.precision);
    // One job for all three, which fixes their order: opened, impression, paid.
    Post([value](FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened.Fire();
        ad.OnAdImpressionRecorded.Fire();
        ad.OnAdPaid.Fire(value);
    });
}

void FullScreenAd::PresenterEarned() {
    // Empty for the kinds that pass nullptr to ShowAd, and for a caller that gave no callback.
    if (!onEarned_) return;
    // A creative without a reward still earns a default-constructed Reward.
    Reward reward;
    if (creative_.reward) {
        reward.type = creative_.reward->type;
        reward.amount = creative_.reward->amount;
    }
    Post([reward, onEarned = onEarned_](FullScreenAd&) { onEarned(reward); });
}

void FullScreenAd::PresenterClosed() {
    Post([](FullScreenAd& ad) { ad.OnAdFullScreenContentClosed.Fire(); });
}

}  // namespace qm::sdk
