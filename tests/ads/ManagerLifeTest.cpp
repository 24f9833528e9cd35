#include "engine/core/GameObject.h"
#include "tests/ads/AdsFixture.h"

namespace qm::testing {
namespace {

class ManagerLifeTest : public AdsTest {};

TEST_F(ManagerLifeTest, OneManagerStartsOnceAndOutlivesSceneChanges) {
    AddNetwork(AD_NETWORK::GoogleAdmob);
    int initialised = 0;
    AdsManager& ads = AdsManager::Instance();
    EXPECT_TRUE(AdsManager::Initialized()) << "starts by itself unless told not to";
    auto link = AdsManager::OnInitializedEvent().Connect([&](bool) { ++initialised; });
    ads.Initialize();
    EXPECT_EQ(initialised, 0) << "once only";
    EXPECT_EQ(ads.defaultAdsNetworkPriority(), std::vector<AD_NETWORK>{AD_NETWORK::GoogleAdmob});
    EXPECT_NE(ads.GetAdsNetworkHelper(AD_NETWORK::GoogleAdmob), nullptr);
    EXPECT_EQ(ads.GetAdsNetworkHelper(AD_NETWORK::FAN), nullptr);

    // A second copy (a scene that carries one) removes itself.
    engine::GameObject::Create("SecondAdsManager")->AddComponent<AdsManager>();
    RunFrames(1);
    EXPECT_EQ(&AdsManager::Instance(), &ads);
    EXPECT_TRUE(log_.Contains("A second AdsManager was created; destroying it", engine::LogType::Warning));

    engine().scenes().RegisterBuilder("Next", [](engine::Scene&) {});
    engine().scenes().LoadScene("Next");
    RunFrames(2);
    ASSERT_NE(AdsManager::InstanceIfAlive(), nullptr);
    EXPECT_EQ(AdsManager::InstanceIfAlive(), &ads);
    EXPECT_NE(ads.GetAdsNetworkHelper(AD_NETWORK::GoogleAdmob), nullptr) << "the adapters go along";
}

TEST_F(ManagerLifeTest, TheOverlayWarnsWhenNobodyShowsIt) {
    AdsManager::Instance();
    AdsManager::onToggleLoading() = nullptr;
    AdsManager::ToggleLoading(true);
    EXPECT_TRUE(log_.Contains("the loading overlay should now be on", engine::LogType::Warning));
}

}  // namespace
}  // namespace qm::testing
