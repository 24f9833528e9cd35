#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tests/analytics/AnalyticsFixture.h"
#include "tests/support/TestHttpServer.h"

namespace qm::testing {

// Launches of the game's remote configuration over one data folder: each launch brings up
// analytics and the remote-configuration helper from fresh services, as a new process would.
class RemoteConfigTest : public AnalyticsTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a launch fetching from source ("" = none) and runs until its fetch ended; the
    // outcome is the one the waiting callback got.
    std::optional<bool> Launch(const std::string& source, int fetchTimeoutMs = 2000);
    // Ends the launch: its objects go and every store starts over, the data folder stays.
    void EndLaunch();
    // Writes a configuration file of key -> text and gives its file:// URL.
    std::string ConfigFile(const nlohmann::json& values, const std::string& name = "config.json");
    std::vector<nlohmann::json> Records(const std::string& kind) const;

    engine::testing::TestHttpServer server_;
    std::vector<engine::GameObject*> launchObjects_;
};

}  // namespace qm::testing
