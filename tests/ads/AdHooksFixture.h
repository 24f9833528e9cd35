#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/HandleAdsManagerMessage.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace qm::testing {

// The game's ad hooks over a started ads manager with no networks, live analytics, the
// attribution service, the audio manager and the message popup; ad events are fired by the
// tests themselves, as the AdMob adapter would.
class AdHooksTest : public AnalyticsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes and initialises the ads manager (the loading overlay stays out of the way).
    void StartAds();
    // Puts the hooks on a persistent object and lets them start.
    HandleAdsManagerMessage& StartHooks();
    // The analytics events logged so far, as "name" plus their parameters.
    struct Logged {
        std::string name;
        nlohmann::json params;
    };
    std::vector<Logged> Events() const;
    std::vector<std::string> EventNames() const;
    std::vector<nlohmann::json> Revenue() const;
    // The text of the message popup on top of the stack, once it has opened; "" when none.
    std::string PopupText();

    HandleAdsManagerMessage* hooks_ = nullptr;
};

}  // namespace qm::testing
