#pragma once
#include <map>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "tests/ads/FakeAdNetwork.h"
#include "tests/support/HeadlessTest.h"

namespace qm::testing {

// A fresh engine and ads manager per test, with scripted networks registered under the
// adapters' template names. Nothing is made until Start(); the loading overlay toggles are
// recorded instead of reaching the screen manager.
class AdsTest : public engine::testing::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers a scripted adapter for the network (before Start).
    void AddNetwork(AD_NETWORK network);
    // Makes and initialises the manager.
    AdsManager& Start();
    FakeAdNetwork& net(AD_NETWORK network);
    // Runs frames until the predicate holds; fails the test when it never does.
    void Settle(const std::function<bool()>& done, int maxFrames = 600);

    std::vector<std::string> journal_;
    std::vector<bool> loadingToggles_;
    std::map<AD_NETWORK, FakeAdNetwork*> nets_;
};

}  // namespace qm::testing
