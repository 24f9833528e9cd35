/*
 * Checks when returning from the background shows an app-open ad, and what happens around it.
 * Begin starts the ads with a fake network, answers or withholds the resume switch and creates the
 * component; the tests then pause and resume the application. The fake writes each request to
 * journal_, which serves both to count the ads shown and to check the order of show, preload and
 * banner. An ad stays up until its pendingAppOpenClose callback is called.
 */
#include <string>
#include <vector>

#include "ads/ShowAdOnAppResume.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "tests/ads/AdsFixture.h"

namespace qm::testing {
namespace {

class ResumeAdTest : public AdsTest {
protected:
    // The resume switch answers `switchOn`; the component starts on the next frame.
    void Begin(bool switchOn = true, bool installSource = true) {
        AddNetwork(AD_NETWORK::GoogleAdmob);
        Start();
        // Without a source the switch is not answered, which stands for remote configuration that
        // has not settled.
        if (installSource)
            ShowAdOnAppResume::resumeSwitchSource() = [switchOn](auto answer) { answer(switchOn); };
        resume_ = engine::GameObject::Create("ShowAdOnAppResume")->AddComponent<ShowAdOnAppResume>();
        RunFrames(1);
    }
    FakeAdNetwork& admob() { return net(AD_NETWORK::GoogleAdmob); }
    // Goes to the background and back; closes the resume ad if one is up.
    void BackgroundAndBack() {
        engine().application().Pause(true);
        engine().application().Pause(false);
        // Empty when the resume showed no ad, so the same helper serves both outcomes.
        if (auto close = std::move(admob().pendingAppOpenClose)) close(true);
        RunSeconds(0.5);
    }
    // The app-open ads shown so far.
    int AdsShown() const {
        int shown = 0;
        // Counts exact journal lines, each match adding 1, so preload and banner lines are left
        // out.
        for (const std::string& line : journal_) shown += line == "GoogleAdmob.ShowAppOpenAd(8)";
        return shown;
    }
    void Wait(float seconds) { RunSeconds(seconds); }

    // Null until Begin has created the component.
    ShowAdOnAppResume* resume_ = nullptr;
};

TEST_F(ResumeAdTest, AResumeShowsTheAdThenPreloadsTheNext) {
    Begin();
    EXPECT_TRUE(resume_->showAdOnResume());
    engine().application().Pause(true);
    EXPECT_TRUE(journal_.empty()) << "going to the background shows nothing";
    engine().application().Pause(false);
    EXPECT_EQ(journal_, std::vector<std::string>{"GoogleAdmob.ShowAppOpenAd(8)"});
    // The preload follows the close: the journal held the show line alone until this call.
    admob().pendingAppOpenClose(true);
    RunSeconds(0.5);
    EXPECT_EQ(journal_, (std::vector<std::string>{"GoogleAdmob.ShowAppOpenAd(8)", "GoogleAdmob.RequestAppOpenAd(8)"}));
}

TEST_F(ResumeAdTest, AfterTheReviewRequestTheFirstReturnShowsNoAdAndTheSecondDoes) {
    Begin();
    ShowAdOnAppResume::SetNotShowAdOnNextResume();
    BackgroundAndBack();
    EXPECT_EQ(AdsShown(), 0);
    EXPECT_EQ(ShowAdOnAppResume::resumeCountWithoutAd(), 0);
    BackgroundAndBack();
    EXPECT_EQ(AdsShown(), 1);
    // The first return used up the one skip and took the count to 0; the second must leave it
    // there, or later ads would be miscounted.
    EXPECT_EQ(ShowAdOnAppResume::resumeCountWithoutAd(), 0) << "never below zero";
}

TEST_F(ResumeAdTest, WhileTheShopIsOpenReturningShowsNoAd) {
    Begin();
    ShowAdOnAppResume::SetOverrideShowAdOnResume(false);
    BackgroundAndBack();
    EXPECT_EQ(AdsShown(), 0);
    ShowAdOnAppResume::SetOverrideShowAdOnResume(true);
    BackgroundAndBack();
    EXPECT_EQ(AdsShown(), 1);
}

TEST_F(ResumeAdTest, WithTheSwitchOffOrUnreadResumesNeverShowAnAd) {
    Begin(false);
    BackgroundAndBack();
    // Longer than the five-second spacing of app-open ads, so the spacing cannot be what holds
    // back the second one.
    Wait(6);
    BackgroundAndBack();
    EXPECT_EQ(AdsShown(), 0);
    EXPECT_FALSE(resume_->showAdOnResume());
}

TEST_F(ResumeAdTest, WhileRemoteConfigurationHasNotSettledNoAdShows) {
    Begin(true, false);
    BackgroundAndBack();
    EXPECT_EQ(AdsShown(), 0);
    EXPECT_FALSE(resume_->showAdOnResume());
}

TEST_F(ResumeAdTest, TheBannerIsTakenDownForTheAdAndPutBackInItsPlace) {
    Begin();
    AdsManager::Instance().ShowBanner(AdPlacement::GameBanner, BannerTransform{AdPosition::Top}, nullptr);
    RunSeconds(0.5);
    ASSERT_TRUE(AdsManager::IsShowingBanner());
    // Drops the lines of the first ShowBanner, so the journal below holds only what the resume
    // caused.
    journal_.clear();
    engine().application().Pause(true);
    engine().application().Pause(false);
    EXPECT_EQ(admob().hideBannerCalls, 1);
    EXPECT_FALSE(AdsManager::IsShowingBanner());
    admob().pendingAppOpenClose(true);
    RunSeconds(0.5);
    // The banner comes back last, after the preload. In "1@0" the 1 is GameBanner and the 0 its
    // position, Top; a banner shown without a transform reads "1@1", as in the next test.
    EXPECT_EQ(journal_, (std::vector<std::string>{"GoogleAdmob.ShowAppOpenAd(8)", "GoogleAdmob.RequestAppOpenAd(8)",
                                                  "GoogleAdmob.ShowBanner(1@0)"}));
    EXPECT_EQ(AdsManager::CurrentShowingBanner(), std::optional<AdPlacement::Type>(AdPlacement::GameBanner));
    EXPECT_EQ(AdsManager::CurrentShowingBannerTransform()->adPosition, AdPosition::Top);
    // The remembered banner is cleared once it is back, so a later resume does not restore it from
    // an old note.
    EXPECT_FALSE(resume_->showingBanner().has_value());
}

TEST_F(ResumeAdTest, NoReadyAdStillPutsTheBannerBackAndPreloads) {
    Begin();
    // The network is still asked to show, hence the ShowAppOpenAd line, but no ad comes up to be
    // closed.
    admob().appOpenReady = false;
    AdsManager::Instance().ShowBanner(AdPlacement::GameBanner, nullptr);
    RunSeconds(0.5);
    journal_.clear();
    BackgroundAndBack();
    EXPECT_EQ(journal_, (std::vector<std::string>{"GoogleAdmob.ShowAppOpenAd(8)", "GoogleAdmob.RequestAppOpenAd(8)",
                                                  "GoogleAdmob.ShowBanner(1@1)"}));
}

TEST_F(ResumeAdTest, QuickReturnsKeepTheAppOpenSpacing) {
    Begin();
    BackgroundAndBack();
    BackgroundAndBack();  // inside five seconds: the manager refuses, the next one is still preloaded
    EXPECT_EQ(AdsShown(), 1);
    // Each trip runs half a second after the resume, so the third return comes about 6 seconds
    // after the first ad: 0.5 + 0.5 + 5. The second came after only 0.5 and was refused without
    // reaching the journal.
    Wait(5);
    BackgroundAndBack();
    EXPECT_EQ(AdsShown(), 2);
}

}  // namespace
}  // namespace qm::testing
