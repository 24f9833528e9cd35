#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/HttpAdSource.h"
#include "tests/ads/AdHooksFixture.h"
#include "tests/ads/HouseAdsFolder.h"
#include "tools/adserver/DevAdServer.h"

namespace qm::testing {

// The whole ads stack as the game runs it: the ads manager, the real AdMob adapter and the
// preload cache over the SDK stand-in, loading over HTTP from the development ad server on a
// free loopback port, with the game's ad hooks, live analytics and the screen manager's popups.
// The loading overlay toggles are recorded on their way to the screen manager.
class AdStackTest : public AdHooksTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the ads manager (after the HTTP source is made with these limits) and the hooks.
    void StartStack(const sdk::HttpAdLimits& limits);
    bool AdOnScreen() const;
    void TapClose();
    // Names of the analytics events logged for the placement ("AdmobLoaded_5", ...).
    std::vector<std::string> EventsEndingIn(const std::string& placement) const;
    std::optional<Logged> FindEvent(const std::string& name) const;
    // The loading overlay has come down as often as it went up, and nothing shields input.
    bool OverlayAndShieldDown() const;

    HouseAdsFolder folder_;
    std::unique_ptr<adserver::DevAdServer> server_;
    std::vector<bool> loadingToggles_;
};

}  // namespace qm::testing
