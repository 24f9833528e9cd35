/*
 * Holds a banner's state in a shared State that the presenter, the load answers and this handle
 * all work on. The constructor registers it with the presenter, LoadAd fills in a creative later,
 * and the presenter reports back through Impression. The mutex guards the creative and the flags,
 * and events are fired outside it.
 */
#include "sdk/BannerView.h"

#include "sdk/AdPresenter.h"
#include "sdk/MobileAdsCore.h"

namespace qm::sdk {

// The public events are references into state_, so state_ has to be built before them.
BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : state_(std::make_shared<State>()),
      OnBannerAdLoaded(state_->OnBannerAdLoaded),
      OnBannerAdLoadFailed(state_->OnBannerAdLoadFailed),
      OnAdPaid(state_->OnAdPaid) {
    state_->adUnitId = std::move(adUnitId);
    state_->size = size;
    state_->position = position;
    if (AdPresenter* presenter = AdPresenter::Ensure()) presenter->AddBanner(state_);
}

// The State can outlive this handle through other shared owners, so it has to be marked destroyed
// here.
BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd(const AdRequest& /*request*/) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->destroyed) return;
    }
    // A weak pointer, so a pending load does not keep the State alive.
    std::weak_ptr<State> weak = state_;
    MobileAdsCore::Get().Load(AdFormat::Banner, state_->adUnitId,
                              [weak](std::optional<AdCreative> creative, std::optional<LoadAdError> error) {
                                  auto state = weak.lock();
                                  if (!state) return;
                                  {
                                      std::lock_guard lock(state->mutex);
                                      if (state->destroyed) return;
                                      if (creative) {
                                          state->creative = std::move(creative);
                                          // Grows under the same lock that swaps the creative, so
                                          // the number and the picture stay in step. A failed load
                                          // changes neither, and the previous creative stays up.
                                          ++state->creativeGeneration;
                                      }
                                  }
                                  // Fired after the lock is released: a handler that calls Show,
                                  // Hide or visible takes the same non-recursive mutex and would
                                  // otherwise deadlock.
                                  if (error) {
                                      state->OnBannerAdLoadFailed.Fire(*error);
                                  } else {
                                      state->OnBannerAdLoaded.Fire();
                                  }
                              });
}

void BannerView::Show() {
    std::lock_guard lock(state_->mutex);
    state_->hidden = false;
}

void BannerView::Hide() {
    std::lock_guard lock(state_->mutex);
    state_->hidden = true;
}

void BannerView::Destroy() {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->destroyed) return;
        // Set before the events are cleared, so a load answer that takes the lock from now on
        // stops at its destroyed check.
        state_->destroyed = true;
    }
    state_->OnBannerAdLoaded.Clear();
    state_->OnBannerAdLoadFailed.Clear();
    state_->OnAdPaid.Clear();
}

bool BannerView::visible() const {
    std::lock_guard lock(state_->mutex);
    return state_->creative && !state_->hidden && !state_->destroyed;
}

void BannerView::State::Impression(int generation) {
    std::string id;
    AdValue value;
    {
        std::lock_guard lock(mutex);
        // Drops an impression of a replaced creative: if generation 1 was drawn but a load has
        // since made it 2, Impression(1) reports and pays nothing.
        if (destroyed || !creative || generation != creativeGeneration) return;
        id = creative->id;
        value.valueMicros = creative->valueMicros;
        value.currencyCode = creative->currency;
        value.precision = static_cast<AdValue::PrecisionType>(creative->precision);
    }
    ++impressions;
    MobileAdsCore::Get().ReportImpression(id);
    // The shared pointer keeps the State alive until the paid event has run.
    MobileAdsCore::Get().Deliver([self = shared_from_this(), value] { self->OnAdPaid.Fire(value); });
}

}  // namespace qm::sdk
