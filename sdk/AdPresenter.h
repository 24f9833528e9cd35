#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "sdk/BannerView.h"
#include "sdk/FullScreenAd.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace qm::sdk {

// The SDK stand-in's own screen: full-screen ads on a sheet above everything the game draws
// (popups, shields, tutorials), with a countdown and a close button named "Close", and the
// banner strips at their positions below the sheet.
//
// While a full-screen ad is up the game's time stands still (the time scale is held at 0 and
// whatever scale the game set meanwhile is restored at the close) and the sheet takes every
// touch and the back key. A rewarded ad earns its reward when its countdown runs out before
// the close. The countdown runs on real time.
class AdPresenter : public engine::Component {
public:
    static constexpr int kSortingOrder = 30000;
    static constexpr const char* kCloseButtonName = "Close";
    // Countdown of a creative that names none.
    static constexpr double kDefaultCountdownSeconds = 5;

    // The presenter of the running world, made on first use (main thread); null without one.
    static AdPresenter* Ensure();
    static AdPresenter* Current();
    // True while a full-screen ad covers the game, and on the frame it closed, so that the
    // back key that closed it does not also reach the screen below.
    static bool BlocksGameInput();
    // Pixels a full-width anchored banner takes on a screen this wide, so that a screen asking
    // for one can keep its playable parts clear of it.
    static float AnchoredBannerHeightPixels(int screenWidth);

    // Puts the ad on the sheet; false (with the reason) when another one is up.
    bool Present(std::shared_ptr<FullScreenAd> ad, std::string* whyNot);
    bool showingFullScreen() const { return static_cast<bool>(showing_); }
    // What the close button does.
    void CloseFullScreen();
    double countdownLeft() const;
    FullScreenAd* currentAd() const { return showing_.get(); }

    void AddBanner(std::shared_ptr<BannerView::State> banner);
    // Banner strips on screen now.
    int visibleBanners() const;
    // Whether the object is part of a banner strip (not of the full-screen sheet).
    bool IsBannerPart(const engine::GameObject* object) const;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Strip {
        std::weak_ptr<BannerView::State> banner;
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Image> picture;
        int shownGeneration = 0;
    };

    void Build();
    void UpdateSheet();
    void UpdateBanners();
    void PlaceStrip(Strip& strip, const BannerView::State& banner);
    void HoldTimeStill();

    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<engine::GameObject> sheet_;
    engine::Ref<engine::Image> creative_;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::Text> badge_;
    engine::Ref<engine::Image> progress_;
    engine::Ref<engine::GameObject> bannerRoot_;

    std::shared_ptr<FullScreenAd> showing_;
    double duration_ = 0;
    double elapsed_ = 0;
    bool earned_ = false;
    float gameTimeScale_ = 1;  // the game's own scale, restored at the close
    int64_t closedOnFrame_ = -1;
    std::vector<Strip> strips_;
};

}  // namespace qm::sdk
