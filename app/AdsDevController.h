#pragma once
#include <functional>
#include <string>

#include "ads/IAdsNetworkHelper.h"

#include "framework/Controller.h"

namespace engine {
class Text;
}

namespace qm::app {

// A developer screen that asks for every kind of ad the game shows, through the ads manager,
// with the placements the game uses, and shows the last outcome on screen and in the log
// ("DAds <outcome>"). Going to the background and back drives the resume ad.
class AdsDevController : public Controller {
public:
    static constexpr const char* kSceneName = "DAdsScreen";
    std::string SceneName() const override { return kSceneName; }
    void OnKeyBack() override {}
    void OnShown() override;
    void OnApplicationPause(bool paused) override;

    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    void ShowRewarded();
    void ShowRewardedInterstitial();
    void ShowAppOpen();

    void SetOutcomeText(engine::Text* text);
    const std::string& lastOutcome() const { return lastOutcome_; }

private:
    void Outcome(const std::string& line);
    // Loads one ad and shows it when it loaded; the outcome is the failed load or the show's answer.
    void LoadThenShow(const char* kind, const std::function<void(InterstitialDelegate)>& load,
                      std::function<void(InterstitialDelegate)> show);

    engine::Ref<engine::Text> outcome_;
    std::string lastOutcome_;
};

}  // namespace qm::app
