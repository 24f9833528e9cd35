#pragma once
// The callbacks the ads benchmarks queue for the main thread: each flips one ad object between
// ready and loading and answers its delegate, as an SDK load answer does.
#include <memory>
#include <vector>

#include "ads/AdObject.h"

namespace bench_ads {

class AdObjectCallbacks {
  public:
    explicit AdObjectCallbacks(int count) {
        for (int i = 0; i < count; ++i)
            objects_.push_back(std::make_shared<qm::InterstitialAdObject>(
                qm::AdPlacement::GameInterstitial, [this](bool loaded) { answered_ += loaded ? 1 : 0; }));
    }
    AdObjectCallbacks(const AdObjectCallbacks&) = delete;
    AdObjectCallbacks& operator=(const AdObjectCallbacks&) = delete;

    // Hands one callback per object to post (any callable taking std::function<void()>).
    template <typename Post>
    void PostAll(Post&& post) {
        for (auto& object : objects_)
            post([object] {
                using qm::AdObjectState;
                object->SetState(object->State() == AdObjectState::Ready ? AdObjectState::Loading : AdObjectState::Ready);
                object->onAdLoaded(object->CanShow());
            });
    }
    // Every other update leaves an object ready, so half the callbacks answer true.
    double DrainedPerFrame(long frames) const {
        return frames ? 2.0 * static_cast<double>(answered_) / static_cast<double>(frames) : 0;
    }

  private:
    std::vector<std::shared_ptr<qm::InterstitialAdObject>> objects_;
    long answered_ = 0;
};

}  // namespace bench_ads
