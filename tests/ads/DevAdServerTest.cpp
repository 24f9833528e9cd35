/*
 * Exercises the development ad server over real HTTP, with a fresh server and house-ad folder in
 * the tests that send requests. Modes are set through the control endpoint or directly by SetMode,
 * and the answers to later ad requests show their effect. Because a mode belongs to a format,
 * changing one format must leave the others as they were.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include <nlohmann/json.hpp>

#include "sdk/HttpClient.h"
#include "tests/ads/HouseAdsFolder.h"
#include "tools/adserver/DevAdServer.h"

namespace qm::testing {
namespace {

using adserver::DevAdServer;
using adserver::Mode;

// Blocks until the answer arrives or five seconds pass. The cancel flag is required by the client
// but is never raised here.
qm::sdk::HttpResponse Send(const std::string& url, qm::sdk::HttpRequest::Method method) {
    std::atomic<bool> cancelled{false};
    qm::sdk::HttpRequest r;
    r.url = url;
    r.timeout = std::chrono::seconds(5);
    r.method = method;
    return qm::sdk::HttpClient::Perform(r, cancelled);
}

TEST(DevAdServerTest, TheControlEndpointSetsModesPerFormatOrAllAndRefusesUnknownOnes) {
    HouseAdsFolder folder;
    DevAdServer server({folder.path()});
    using Method = qm::sdk::HttpRequest::Method;
    EXPECT_EQ(Send(server.Url() + "/control?format=rewarded&mode=nofill", Method::Post).status, 204);
    EXPECT_EQ(server.mode(sdk::AdFormat::Rewarded), Mode::NoFill);
    EXPECT_EQ(server.mode(sdk::AdFormat::Banner), Mode::Fill);
    // Status 204 has two meanings in this test: the control endpoint accepted a change, or, as
    // here, there is no ad to give.
    EXPECT_EQ(Send(server.Url() + "/v1/ad?format=rewarded&unit=u", Method::Get).status, 204);
    EXPECT_EQ(Send(server.Url() + "/control?format=all&mode=500", Method::Post).status, 204);
    for (auto f : {sdk::AdFormat::Banner, sdk::AdFormat::AppOpen}) EXPECT_EQ(server.mode(f), Mode::Status500);
    // These are an unknown mode, an unknown format and a missing format.
    for (const char* bad : {"format=rewarded&mode=sometimes", "format=video&mode=fill", "mode=fill"})
        EXPECT_EQ(Send(server.Url() + "/control?" + std::string(bad), Method::Post).status, 400) << bad;
    auto listed = nlohmann::json::parse(Send(server.Url() + "/control", Method::Get).body);
    EXPECT_EQ(listed["app_open"], "500");
    // A request without a known format or a unit is refused, whatever the modes.
    EXPECT_EQ(Send(server.Url() + "/v1/ad?format=poster&unit=u", Method::Get).status, 400);
    EXPECT_EQ(Send(server.Url() + "/v1/ad?format=banner", Method::Get).status, 400);
    // Creatives are served from the house-ad folder only.
    EXPECT_EQ(Send(server.Url() + "/Ads/House/banner_banner.png", Method::Get).status, 404);
    EXPECT_EQ(Send(server.Url() + "/Ads/House/all_banner.png", Method::Get).status, 200);
    // The encoded slash would turn the name into a path one level above the folder, so it must not
    // be found.
    EXPECT_EQ(Send(server.Url() + "/Ads/House/..%2Fhouse_ads.json", Method::Get).status, 404);
}

TEST(DevAdServerTest, AStalledAnswerIsReleasedByAModeChangeAndAnsweredInTheNewMode) {
    HouseAdsFolder folder;
    DevAdServer server({folder.path()});
    server.SetMode(sdk::AdFormat::Rewarded, Mode::Stall);
    // Several stalls at once: each is answered once called off, and none keeps its server thread.
    constexpr int kStalls = 12;
    std::vector<std::thread> clients;
    // Sized before the threads start, so each client writes its own element and the vector never
    // reallocates under them.
    std::vector<int> statuses(kStalls, 0);
    for (int i = 0; i < kStalls; ++i)
        clients.emplace_back([&, i] {
            statuses[i] = Send(server.Url() + "/v1/ad?format=rewarded&unit=u", qm::sdk::HttpRequest::Method::Get).status;
        });
    // Waits up to about two seconds (400 times 5 ms) for 8 of the 12 requests to be counted.
    // Clients that arrive after the mode change get 204 as well, so the check below holds for them
    // too.
    for (int i = 0; i < 400 && server.AdRequests() < 8; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server.SetMode(sdk::AdFormat::Rewarded, Mode::NoFill);
    // The statuses may be read only after all clients have been joined.
    for (auto& c : clients) c.join();
    for (int status : statuses) EXPECT_EQ(status, 204);
    EXPECT_EQ(Send(server.Url() + "/v1/ad?format=banner&unit=u", qm::sdk::HttpRequest::Method::Get).status, 200);
}

TEST(DevAdServerTest, ModeNamesReadBackAndAFolderWithoutHouseAdsIsRefused) {
    for (Mode m : {Mode::Fill, Mode::NoFill, Mode::Status500, Mode::Stall, Mode::CutOff, Mode::Garbage,
                   Mode::Oversized, Mode::NotPicture})
        EXPECT_EQ(adserver::ParseMode(adserver::ModeName(m)), m);
    // Mode names are not the enumerator spellings: "Fill" reads back as nothing.
    EXPECT_FALSE(adserver::ParseMode("Fill"));
    engine::testing::TempDir empty;
    EXPECT_THROW(DevAdServer({empty.str()}), std::runtime_error);
}

}  // namespace
}  // namespace qm::testing
