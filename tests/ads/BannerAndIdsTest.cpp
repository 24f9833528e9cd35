/*
 * Checks how the manager treats overlapping banner requests, and which identifiers the mediation
 * tables give for placements and networks. The banner test drives a scripted network through the
 * fixture and reads the shared journal, while the identifier tests call static lookups directly.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/CustomMediation.h"
#include "tests/ads/AdsFixture.h"

namespace qm::testing {
namespace {

class BannerTest : public AdsTest {};

TEST_F(BannerTest, RequestsBeforeTheFirstLoadBothWalkAndLaterOnesAreIgnored) {
    AddNetwork(AD_NETWORK::GoogleAdmob);
    AdsManager& ads = Start();
    // With a delay of three frames, the second request arrives while the first is still
    // unanswered. An immediate answer would have the banner showing already, and the second
    // request would be ignored like the third one below.
    net(AD_NETWORK::GoogleAdmob).answerAfterFrames = 3;
    std::vector<std::string> heard;
    ads.ShowBanner(AdPlacement::GameBanner, [&](bool ok) { heard.push_back(ok ? "a:true" : "a:false"); });
    ads.ShowBanner(AdPlacement::GameBanner, [&](bool ok) { heard.push_back(ok ? "b:true" : "b:false"); });
    RunSeconds(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:true", "b:true"}));
    ads.ShowBanner(AdPlacement::GameBanner, [&](bool) { heard.push_back("c"); });
    RunSeconds(1);
    EXPECT_EQ(heard.size(), 2u) << "no callback once a banner shows";
    EXPECT_TRUE(log_.Contains("AdsManager: A banner is already being shown"));
    // In "1@1" the first number is the placement and the second the numeric adPosition. Two
    // entries after three requests show that the third never reached the network.
    EXPECT_EQ(journal_, (std::vector<std::string>{"GoogleAdmob.ShowBanner(1@1)", "GoogleAdmob.ShowBanner(1@1)"}))
        << "anchored at the bottom when no transform is given";

    ads.HideBanner();
    EXPECT_EQ(net(AD_NETWORK::GoogleAdmob).hideBannerCalls, 1);
    EXPECT_FALSE(AdsManager::IsShowingBanner());
    EXPECT_FALSE(AdsManager::CurrentShowingBannerTransform().has_value());
}

TEST(CustomMediationTest, AdmobIdsExistForTheGamePlacementsOnly) {
    for (int placement : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12})
        EXPECT_FALSE(CustomMediation::GetAdmobID(placement).empty()) << placement;
    for (int placement : {3, 1001, 1002, 1003, 1004, 1005}) {
        try {
            CustomMediation::GetAdmobID(placement);
            // Reached only when the lookup returns instead of throwing. It records a failure
            // without leaving the loop, so the remaining placements are still checked.
            ADD_FAILURE() << placement << " has an id";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "Custom Mediation: " + std::to_string(placement) + " has no Admob Ads ID");
        }
    }
}

// The prefix depends on the placement: "P" becomes "IMG_16_9_LINK#P" for placement 1 but
// "VID_HD_16_9_15S_APP_INSTALL#P" for 2 and 5. An empty id stays empty and gets no prefix.
TEST(CustomMediationTest, AudienceNetworkTestIdsArePrefixedByKind) {
    struct Case {
        std::string id;
        int placement;
        std::string expected;
    };
    const Case cases[] = {
        {"", 1, ""},
        {"P", 1, "IMG_16_9_LINK#P"},
        {"P", 2, "VID_HD_16_9_15S_APP_INSTALL#P"},
        {"P", 5, "VID_HD_16_9_15S_APP_INSTALL#P"},
    };
    for (const Case& c : cases) EXPECT_EQ(CustomMediation::GetFANTestAdsID(c.id, c.placement), c.expected);
    EXPECT_TRUE(CustomMediation::GetFANPlacementId(AdPlacement::Inter_Splash).empty());
    EXPECT_FALSE(CustomMediation::GetFANPlacementId(AdPlacement::RewardMoreHint).empty());
}

class NetworkSettingTest : public AdsTest {};

// No network is added and Start is not called, so this reads the default network. A missing
// VideoNetwork identifier gives an empty string and an error in the log, whereas a missing Admob
// id throws.
TEST_F(NetworkSettingTest, WithoutTheSettingRecordAdmobIsTheCurrentNetwork) {
    EXPECT_EQ(AdsManager::CurrentAdNetwork(), AD_NETWORK::GoogleAdmob);
    EXPECT_TRUE(CustomMediation::GetVideoNetworkPlacementId(AdPlacement::Splash_AppOpen).empty());
    EXPECT_TRUE(log_.Contains("has no identifier at VideoNetwork", engine::LogType::Error));
}

}  // namespace
}  // namespace qm::testing
