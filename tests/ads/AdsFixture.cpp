/*
 * Builds the ads manager over scripted networks. AddNetwork only registers a factory under the
 * network's template name; when the engine instantiates that template, the factory creates the
 * fake and stores it in nets_, where net() finds it. Networks are therefore added before Start,
 * and net() is used after it.
 */
#include "tests/ads/AdsFixture.h"

#include "ads/CustomMediation.h"
#include "ads/ShowAdOnAppResume.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Templates.h"

namespace qm::testing {

namespace {

const char* TemplateOf(AD_NETWORK network) {
    switch (network) {
        case AD_NETWORK::GoogleAdmob: return AdsManager::kAdmobTemplate;
        case AD_NETWORK::FAN: return AdsManager::kFanTemplate;
        case AD_NETWORK::VideoNetwork: return AdsManager::kVideoNetworkTemplate;
        case AD_NETWORK::IronSource: return AdsManager::kIronSourceTemplate;
        case AD_NETWORK::AppLovinMAX: return AdsManager::kMaxTemplate;
        default: return "";
    }
}

}  // namespace

void AdsTest::SetUp() {
    HeadlessTest::SetUp();
    AdsManager::ResetForTests();
    ShowAdOnAppResume::ResetForTests();
    CustomMediation::ResetForTests();
}

void AdsTest::TearDown() {
    AdsManager::ResetForTests();
    ShowAdOnAppResume::ResetForTests();
    HeadlessTest::TearDown();
}

void AdsTest::AddNetwork(AD_NETWORK network) {
    // The factory runs later and captures the fixture, whose journal_ is shared by the fakes it
    // makes. The pointer kept in nets_ does not own the component.
    engine().templates().Register(TemplateOf(network), [this, network](engine::GameObject* parent) {
        auto* object = engine::GameObject::Create(ToString(network), parent);
        nets_[network] = object->AddComponent<FakeAdNetwork>(network, journal_);
        return object;
    });
}

AdsManager& AdsTest::Start() {
    AdsManager& ads = AdsManager::Instance();
    ads.Initialize();
    AdsManager::onToggleLoading() = [this](bool active) { loadingToggles_.push_back(active); };
    return ads;
}

FakeAdNetwork& AdsTest::net(AD_NETWORK network) {
    auto it = nets_.find(network);
    // Thrown when the network was not added, or when its template has not been instantiated yet.
    if (it == nets_.end()) throw std::logic_error("no scripted network " + ToString(network));
    return *it->second;
}

void AdsTest::Settle(const std::function<bool()>& done, int maxFrames) {
    // A missed deadline is a non-fatal failure, so the test carries on after it.
    EXPECT_TRUE(RunUntil(done, maxFrames)) << "did not settle within " << maxFrames << " frames";
}

}  // namespace qm::testing
