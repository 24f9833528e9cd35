#pragma once
#include <functional>
#include <optional>

#include "ads/AdPlacement.h"
#include "ads/BannerTransform.h"
#include "engine/core/Component.h"

namespace qm {

// Shows an app-open ad when the player comes back to the game from the background, if the
// resume switch is on. The banner on screen is taken down for the ad and put back after it.
// The rate popup skips the next resume ad; the shop switches them off while it is open.
class ShowAdOnAppResume : public engine::Component {
public:
    // Asks whether resume ads are on: the answer is true exactly when the switch was read
    // and is on; until it answers true no resume ad shows. Unset, remote configuration's
    // "show_open_ad_resume" answers.
    using ResumeSwitchSource = std::function<void(std::function<void(bool showAdOnResume)> answer)>;
    static ResumeSwitchSource& resumeSwitchSource();

    // The next return to the app shows no ad.
    static void SetNotShowAdOnNextResume();
    static bool overrideShowAdOnResume();
    static void SetOverrideShowAdOnResume(bool show);
    static int resumeCountWithoutAd();
    static void ResetForTests();

    bool showAdOnResume() const { return showAdOnResume_; }
    void SetShowAdOnResume(bool show) { showAdOnResume_ = show; }
    const std::optional<AdPlacement::Type>& showingBanner() const { return showingBanner_; }

    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnOpenAdClose(bool isSuccess);

    std::optional<AdPlacement::Type> showingBanner_;
    BannerTransform showingBannerTransform_;
    bool showAdOnResume_ = false;
};

}  // namespace qm
