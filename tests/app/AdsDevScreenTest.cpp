/*
 * Presses the buttons of the ads developer screen and reads the outcome text that each one leaves.
 * SetUp registers a template that builds a scripted network in place of the AdMob one and keeps a
 * pointer to it, so that a test can choose the fill and close ads by hand. A press is usually
 * followed by a wait, because the outcome may arrive some frames later.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/CustomMediation.h"
#include "app/AdsDevController.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Templates.h"
#include "tests/ads/FakeAdNetwork.h"
#include "tests/support/HeadlessTest.h"

namespace qm::testing {
namespace {

// The ads screen over one scripted AdMob network: what each button reports when the network
// fills, refuses or the player closes the ad.
struct OutcomeCase {
    const char* what;
    Fill fill;
    std::function<void(app::AdsDevController&)> press;
    // Closes the ad the network is showing, as the player would; null when nothing shows.
    std::function<void(FakeAdNetwork&)> close;
    const char* outcome;
};

class AdsDevScreenTest : public engine::testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        AdsManager::ResetForTests();
        CustomMediation::ResetForTests();
        // Registered before Initialize, so that the manager finds this template when it builds its
        // network. The lambda stores the new component in network_, which is null until then.
        engine().templates().Register(AdsManager::kAdmobTemplate, [this](engine::GameObject* parent) {
            auto* object = engine::GameObject::Create("AdMob", parent);
            network_ = object->AddComponent<FakeAdNetwork>(AD_NETWORK::GoogleAdmob, journal_);
            return object;
        });
        AdsManager::Instance().Initialize();
        // A hook that does nothing, as the test has no loading view to switch on or off.
        AdsManager::onToggleLoading() = [](bool) {};
        screen_ = engine::GameObject::Create("DAds")->AddComponent<app::AdsDevController>();
    }
    void TearDown() override {
        AdsManager::ResetForTests();
        HeadlessTest::TearDown();
    }

    std::vector<std::string> journal_;
    FakeAdNetwork* network_ = nullptr;
    app::AdsDevController* screen_ = nullptr;
};

TEST_F(AdsDevScreenTest, EachButtonShowsWhatItsAdCameTo) {
    using C = app::AdsDevController;
    const auto interstitial = [](C& s) { s.ShowInterstitial(); };
    const auto rewarded = [](C& s) { s.ShowRewarded(); };
    const auto rewardedInterstitial = [](C& s) { s.ShowRewardedInterstitial(); };
    const auto appOpen = [](C& s) { s.ShowAppOpen(); };
    // The fake network keeps the close callback of the ad on show; calling it with true ends the
    // ad as a success.
    const auto closeInterstitial = [](FakeAdNetwork& n) { n.pendingInterstitialClose(true); };
    const auto closeAppOpen = [](FakeAdNetwork& n) { n.pendingAppOpenClose(true); };
    // Interstitial and app-open ads stay up until the test closes them, so their filled rows have
    // a close step. The rewarded formats end by themselves in the fake, with Cancels standing for
    // a player who leaves early. Only the rewarded formats give the reason for a failed load; the
    // others report just true or false.
    const OutcomeCase cases[] = {
        {"interstitial shown and closed", Fill::Fills, interstitial, closeInterstitial, "Interstitial: true"},
        {"interstitial not filled", Fill::NoFill, interstitial, nullptr, "Interstitial: false"},
        {"rewarded earned", Fill::Fills, rewarded, nullptr, "Rewarded: Finished"},
        {"rewarded left early", Fill::Cancels, rewarded, nullptr, "Rewarded: Canceled"},
        {"rewarded not filled", Fill::NoFill, rewarded, nullptr, "Rewarded: LoadFailed (GoogleAdmob no fill)"},
        {"rewarded interstitial earned", Fill::Fills, rewardedInterstitial, nullptr,
         "RewardedInterstitial: Finished"},
        {"rewarded interstitial not filled", Fill::NoFill, rewardedInterstitial, nullptr,
         "RewardedInterstitial: LoadFailed (GoogleAdmob no fill)"},
        {"app-open shown and dismissed", Fill::Fills, appOpen, closeAppOpen, "AppOpen: true"},
        {"app-open not filled", Fill::NoFill, appOpen, nullptr, "AppOpen: false"},
    };
    for (const OutcomeCase& c : cases) {
        network_->fill = c.fill;
        c.press(*screen_);
        if (c.close) {
            // The loop serves both closable formats, so either callback ends the wait. Closing
            // before one is set would call through a null callback.
            ASSERT_TRUE(RunUntil([&] { return network_->pendingInterstitialClose || network_->pendingAppOpenClose; }))
                << c.what;
            c.close(*network_);
            // Cleared by hand, otherwise the next closable case would find this old callback and
            // stop waiting before its own ad is up.
            network_->pendingInterstitialClose = nullptr;
            network_->pendingAppOpenClose = nullptr;
        }
        // The screen keeps its last text between presses. Each row expects a different one, so a
        // leftover from the row before cannot pass.
        EXPECT_TRUE(RunUntil([&] { return screen_->lastOutcome() == c.outcome; })) << c.what << ": "
                                                                                   << screen_->lastOutcome();
        EXPECT_TRUE(log_.Contains(std::string("DAds ") + c.outcome)) << c.what;
        RunSeconds(6);  // past the app-open spacing
    }
}

TEST_F(AdsDevScreenTest, ABannerShowsOnceUntilItIsHidden) {
    screen_->ShowBanner();
    ASSERT_TRUE(RunUntil([&] { return screen_->lastOutcome() == "Banner: true"; })) << screen_->lastOutcome();
    // Answered at once: no frame runs between this press and the check, because a banner is
    // already up.
    screen_->ShowBanner();
    EXPECT_EQ(screen_->lastOutcome(), "Banner: already showing");
    screen_->HideBanner();
    EXPECT_EQ(screen_->lastOutcome(), "HideBanner: done");
    EXPECT_EQ(network_->hideBannerCalls, 1);
    EXPECT_FALSE(AdsManager::IsShowingBanner());
    // After hiding, a press must go to the network again. With no fill it reports false; "already
    // showing" would mean that the hidden banner was still counted as up.
    network_->fill = Fill::NoFill;
    screen_->ShowBanner();
    EXPECT_TRUE(RunUntil([&] { return screen_->lastOutcome() == "Banner: false"; })) << screen_->lastOutcome();
}

}  // namespace
}  // namespace qm::testing
