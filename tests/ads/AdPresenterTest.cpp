/*
 * Checks that a full-screen ad holds back game time, touches and the back key, and that closing it
 * returns them. BuildGameScreen sets up what an ad could disturb: a button that counts taps, a
 * task that counts seconds and a running tween. The tests load an interstitial, pump frames until
 * the answer arrives and only then show it. Counters noted while the ad is up are compared during
 * it and again after the close.
 */
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/ads/AdMobFixture.h"

namespace qm::testing {
namespace {

// Asks, the way the screen stack's back key does, whether a back press is the game's.
class BackKeyProbe : public engine::Component {
public:
    explicit BackKeyProbe(std::vector<bool>& heard) : heard_(heard) {}
    void Update() override {
        // True means the press was the game's, false that the ad still held it. Only the frame
        // where the key goes down adds an entry, so one press gives one.
        if (engine::Engine::Current().input().GetKeyDown("escape")) heard_.push_back(!sdk::AdPresenter::BlocksGameInput());
    }

private:
    std::vector<bool>& heard_;
};

// Runs without end and counts game time, so no tick comes while the time scale is 0. It keeps a
// reference to the counter, which must outlive the task.
engine::Task CountGameSeconds(int& ticks) {
    for (;;) {
        co_await engine::WaitSeconds{1};
        ++ticks;
    }
}

// A full-screen ad stands the game still and keeps its touches; the close gives both back.
class AdPresenterTest : public AdMobTest {
protected:
    // A game screen with one full-screen button under the ad.
    void BuildGameScreen() {
        auto* root = engine::GameObject::Create("GameScreen");
        root->SetLayer(engine::LayerMask::NameToLayer("UI"));
        root->AddComponent<engine::RectTransform>();
        auto* canvas = root->AddComponent<engine::Canvas>();
        canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
        canvas->SetSortingOrder(120);  // above the loading overlay, as a tutorial would be
        root->AddComponent<engine::CanvasScaler>();
        auto* buttonObject = engine::GameObject::Create("Picture", root);
        buttonObject->SetLayer(engine::LayerMask::NameToLayer("UI"));
        buttonObject->AddComponent<engine::RectTransform>()->Stretch();
        auto* image = buttonObject->AddComponent<engine::Image>();
        auto* button = buttonObject->AddComponent<engine::Button>();
        button->SetTargetGraphic(image);
        link_ = button->onClick.Connect([this] { ++gameTaps_; });
        auto* clock = engine::GameObject::Create("GameClock");
        world().tasks().Start(CountGameSeconds(gameTicks_), clock, "game clock");
        // Ten seconds is longer than the 3 and 2.5 seconds pumped in the test together, so the
        // value can still be rising after the close.
        engine::Tween::To([this] { return tweened_; }, [this](float v) { tweened_ = v; }, 100.f, 10.f);
    }
    void TapMiddle() {
        Tap(static_cast<float>(engine().config().screenWidth) / 2, static_cast<float>(engine().config().screenHeight) / 2);
        RunFrames(2);
    }

    int gameTaps_ = 0;
    int gameTicks_ = 0;
    float tweened_ = 0;
    engine::ScopedConnection link_;
};

TEST_F(AdPresenterTest, GameTimeAndInputStandStillWhileAnAdShowsAndComeBackAfter) {
    AdsManager& ads = StartAdMob();
    BuildGameScreen();
    // Unlike both the usual 1 and the 0.5 asked for later, so the speed found after the close
    // shows where it came from.
    world().time().SetTimeScale(0.75f);
    bool loaded = false;
    ads.RequestInterstitialNoShow(AdPlacement::GameInterstitial, [&](bool ok) { loaded = ok; }, false);
    Pump([&] { return loaded; });
    TapMiddle();
    // Proves that a tap in the middle reaches the button without an ad; otherwise the unchanged
    // count below would mean nothing.
    ASSERT_EQ(gameTaps_, 1);

    ads.ShowInterstitial(AdPlacement::GameInterstitial);
    ASSERT_TRUE(AdOnScreen());
    const int ticks = gameTicks_;
    const float tweened = tweened_;
    const float gameTime = world().time().time();
    // The game asks for a speed of its own meanwhile (a pause menu closing, during a frame): it
    // is kept for later.
    auto* menu = engine::GameObject::Create("PauseMenu");
    auto setSpeed = [](engine::World& w) -> engine::Task {
        // Resumes on the next frame even though game time stands still, so the request falls while
        // the ad is up.
        co_await engine::NextFrame{};
        w.time().SetTimeScale(0.5f);
    };
    world().tasks().Start(setSpeed(world()), menu, "pause menu");
    PumpSeconds(3);
    TapMiddle();
    EXPECT_EQ(world().time().timeScale(), 0);
    EXPECT_EQ(world().time().time(), gameTime);
    EXPECT_EQ(gameTicks_, ticks);
    EXPECT_EQ(tweened_, tweened);
    EXPECT_EQ(gameTaps_, 1);
    EXPECT_TRUE(sdk::AdPresenter::BlocksGameInput());

    TapClose();
    EXPECT_FALSE(AdOnScreen());
    EXPECT_EQ(gameTaps_, 1);  // the close was the ad's, not the game's
    // The speed is the one asked for during the ad, not the 0.75 in force when it opened.
    EXPECT_EQ(world().time().timeScale(), 0.5f);
    // At half speed 2.5 seconds of frames make 1.25 game seconds, more than the one second between
    // ticks.
    PumpSeconds(2.5);
    EXPECT_GT(gameTicks_, ticks);
    EXPECT_GT(tweened_, tweened);
    TapMiddle();
    EXPECT_EQ(gameTaps_, 2);
}

TEST_F(AdPresenterTest, TheBackKeyClosesTheAdWithoutReachingTheGame) {
    AdsManager& ads = StartAdMob();
    bool loaded = false;
    ads.RequestInterstitialNoShow(AdPlacement::GameInterstitial, [&](bool ok) { loaded = ok; }, false);
    Pump([&] { return loaded; });
    std::vector<bool> gameHeardBack;
    engine::GameObject::Create("Screens")->AddComponent<BackKeyProbe>(gameHeardBack);
    RunFrames(1);
    std::vector<bool> closed;
    ads.ShowInterstitial(AdPlacement::GameInterstitial, [&](bool ok) { closed.push_back(ok); });
    Key("escape");
    EXPECT_FALSE(AdOnScreen());
    // The ad is gone at once, but its callback may need further frames.
    Pump([&] { return !closed.empty(); });
    EXPECT_EQ(closed, std::vector<bool>{true});
    Key("escape");
    // The first press closes the ad and is still recorded as not the game's, so the block must
    // last through the frame of that press. The second finds no ad and is the game's.
    EXPECT_EQ(gameHeardBack, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace qm::testing
