#pragma once
#include <memory>

#include "ads/AdObject.h"
#include "sdk/BannerView.h"

namespace qm {

// The banner in use and its SDK view. Loading (requested) -> Showing (loaded and shown) ->
// Closed (hidden; the view stays for a later request of the same placement).
class AdmobBannerAdObject : public BannerAdObject {
public:
    using BannerAdObject::BannerAdObject;

    std::unique_ptr<sdk::BannerView> bannerView;
    // The load has been answered (true or false); a banner destroyed before that answers false.
    bool answered = false;
};

}  // namespace qm
