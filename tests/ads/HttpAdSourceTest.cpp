/*
 * These tests run the HTTP ad source against real servers on the local machine: the development ad
 * server with its switchable answer modes, a bare test server that serves a fixed body, and a
 * redirecting one. They check that each way of answering ends in one outcome with a usable
 * message, that creatives come from the configured server alone, and that destroying the source
 * ends its loads. LoadAndWait blocks on one load; tests about destruction call Load directly and
 * count the callbacks instead.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "sdk/HttpAdSource.h"
#include "tests/ads/AdSourceWait.h"
#include "tests/ads/HouseAdsFolder.h"
#include "tests/support/TestHttpServer.h"
#include "tools/adserver/DevAdServer.h"

namespace qm::testing {
namespace {

using adserver::DevAdServer;
using adserver::Mode;
using sdk::AdFormat;
using Kind = sdk::AdLoadOutcome::Kind;
using std::chrono::milliseconds;

// Short limits keep the stalls short; the loose bound below only says "not stuck".
constexpr auto kNotStuck = std::chrono::seconds(5);

// One source serves all the rows, so a stall, a cut-off or an oversized answer must leave it able
// to handle the next load.
TEST(HttpAdSourceTest, EveryWayTheServerAnswersEndsInItsOutcome) {
    HouseAdsFolder folder;
    DevAdServer server({folder.path()});
    sdk::HttpAdSource source(server.Url(), ShortHttpAdLimits());
    struct Case {
        Mode mode;
        AdFormat format;
        Kind kind;
        // Filled rows use an empty part, which is found in any message and so checks nothing.
        const char* message;  // a part of the message
    };
    const Case cases[] = {
        {Mode::Fill, AdFormat::Rewarded, Kind::Filled, ""},
        {Mode::Fill, AdFormat::Banner, Kind::Filled, ""},
        {Mode::NoFill, AdFormat::Interstitial, Kind::NoFill, "no ad to fill"},
        {Mode::Status500, AdFormat::Rewarded, Kind::Failed, "HTTP 500"},
        {Mode::Stall, AdFormat::AppOpen, Kind::Failed, "within 400 ms"},
        {Mode::CutOff, AdFormat::Interstitial, Kind::Failed, "cut off"},
        {Mode::Garbage, AdFormat::RewardedInterstitial, Kind::Failed, "ad answer is unusable"},
        {Mode::Oversized, AdFormat::Rewarded, Kind::Failed, "over 64 KiB"},
        {Mode::NotPicture, AdFormat::Interstitial, Kind::Failed, "not a PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(adserver::ModeName(c.mode));
        server.SetMode(c.format, c.mode);
        auto start = std::chrono::steady_clock::now();
        auto load = LoadAndWait(source, c.format);
        ASSERT_TRUE(load.answered);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kNotStuck);
        // The outcome is delivered on a thread of the source, not on the caller's.
        EXPECT_NE(load.thread, std::this_thread::get_id());
        EXPECT_EQ(load.outcome.kind, c.kind) << load.outcome.message;
        EXPECT_NE(load.outcome.message.find(c.message), std::string::npos) << load.outcome.message;
        // Messages must not carry the server's address, whichever way the load failed.
        EXPECT_EQ(load.outcome.message.find("127.0.0.1"), std::string::npos) << load.outcome.message;
        // A creative is present exactly when the load was filled, so callers can go by the kind.
        EXPECT_EQ(load.outcome.creative.has_value(), c.kind == Kind::Filled);
        // Modes are kept per format on the server; putting this one back leaves the next row with
        // no fault but its own.
        server.SetMode(c.format, Mode::Fill);
    }
}

TEST(HttpAdSourceTest, AFilledAdCarriesTheServersTermsAndTheDecodedCreative) {
    HouseAdsFolder folder;
    DevAdServer server({folder.path()});
    // The extra slash must not end up doubled or break the paths built from the base URL.
    sdk::HttpAdSource source(server.Url() + "/", ShortHttpAdLimits());
    // The space and the ampersand have to be encoded, or the unit would break off at the & and
    // start a new query parameter.
    auto rewarded = LoadAndWait(source, AdFormat::Rewarded, "unit with spaces&more");
    ASSERT_EQ(rewarded.outcome.kind, Kind::Filled) << rewarded.outcome.message;
    const auto& c = *rewarded.outcome.creative;
    // rfind with position 0 looks only at the start, so this tests the prefix; the rest of the id
    // is left open.
    EXPECT_EQ(c.id.rfind("dev-rewarded-", 0), 0u) << c.id;
    // The server serves the phone size.
    EXPECT_NE(HouseAdsFolder::Which(c.picture->width, c.picture->height).find("phone"), std::string::npos);
    ASSERT_TRUE(c.reward);
    EXPECT_EQ(c.reward->amount, 1);
    EXPECT_GT(c.durationSeconds, 0);
    EXPECT_GT(c.valueMicros, 0);
    EXPECT_EQ(c.currency, "USD");
    auto banner = LoadAndWait(source, AdFormat::Banner);
    ASSERT_EQ(banner.outcome.kind, Kind::Filled) << banner.outcome.message;
    EXPECT_EQ(HouseAdsFolder::Which(banner.outcome.creative->picture->width, banner.outcome.creative->picture->height),
              "banner");
    // The reward belongs to the rewarded formats, so a banner must come without one.
    EXPECT_FALSE(banner.outcome.creative->reward);

    source.ReportImpression(c.id);
    // ReportImpression gives the caller no answer to wait for, so the server is polled, for 5000
    // steps of 1 ms at least before giving up.
    for (int i = 0; i < 5000 && server.Impressions().empty(); ++i) std::this_thread::sleep_for(milliseconds(1));
    // Exactly one report, and with the id that the ad itself carried.
    EXPECT_EQ(server.Impressions(), std::vector<std::string>{c.id});
}

TEST(HttpAdSourceTest, ACreativePathThatLeavesTheServerIsNeverFetched) {
    engine::testing::TestHttpServer server;
    sdk::HttpAdSource source(server.Url("/ads"), ShortHttpAdLimits());
    // Four ways out: climbing up, a full URL to another host, the same climb with encoded dots,
    // and a path from the root. The encoded one would slip past a check made on the raw text.
    for (const char* creative : {"../secret.png", "http://elsewhere.example/a.png", "%2e%2e/a.png", "/etc/passwd"}) {
        SCOPED_TRACE(creative);
        // The counter runs on over the rows, so each is measured from its own start.
        int before = server.requests();
        server.Serve(engine::testing::TestHttpServer::Mode::Body,
                     std::string(R"({"id":"a","creative":")") + creative +
                         R"(","duration_s":1,"value_micros":1,"currency":"USD","precision":1})");
        auto load = LoadAndWait(source, AdFormat::Interstitial);
        EXPECT_EQ(load.outcome.kind, Kind::Failed);
        EXPECT_NE(load.outcome.message.find("not a path below the server"), std::string::npos) << load.outcome.message;
        // The one request fetched the ad answer. A second would mean that the creative was
        // requested before its path was refused.
        EXPECT_EQ(server.requests(), before + 1);  // the answer only
    }
}

TEST(HttpAdSourceTest, ARedirectIsAFailureNotAFetchFromElsewhere) {
    HouseAdsFolder folder;
    // A working ad server, so a source that followed the redirect would come back with a filled
    // banner and fail the test.
    DevAdServer elsewhere({folder.path()});
    httplib::Server redirecting;
    redirecting.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect(elsewhere.Url() + req.path + "?format=banner&unit=u");
    });
    // Bound before the listening thread starts, because the port is chosen here and the source's
    // URL needs it.
    int port = redirecting.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread listening([&] { redirecting.listen_after_bind(); });
    sdk::HttpAdSource source("http://127.0.0.1:" + std::to_string(port), ShortHttpAdLimits());
    auto load = LoadAndWait(source, AdFormat::Banner);
    redirecting.stop();
    // The checks wait until after the join. An early return with the thread still joinable would
    // end the whole test program.
    listening.join();
    EXPECT_EQ(load.outcome.kind, Kind::Failed);
    EXPECT_NE(load.outcome.message.find("the ad server answered HTTP 302"), std::string::npos) << load.outcome.message;
}

TEST(HttpAdSourceTest, ADownServerOrABadUrlFailsAndGoingAwayEndsAStalledLoadUnanswered) {
    sdk::HttpAdSource nobody(engine::testing::TestHttpServer::UnusedUrl(), ShortHttpAdLimits());
    auto down = LoadAndWait(nobody, AdFormat::Banner);
    EXPECT_EQ(down.outcome.kind, Kind::Failed);
    EXPECT_NE(down.outcome.message.find("could not be fetched"), std::string::npos) << down.outcome.message;

    // The constructor accepts the URL and the load reports it, so a wrong setting shows up as an
    // ordinary failed load.
    sdk::HttpAdSource bad("ftp://127.0.0.1/ads");
    auto refused = LoadAndWait(bad, AdFormat::Banner);
    EXPECT_EQ(refused.outcome.kind, Kind::Failed);
    EXPECT_NE(refused.outcome.message.find("http://"), std::string::npos) << refused.outcome.message;

    HouseAdsFolder folder;
    DevAdServer server({folder.path()});
    server.SetAllModes(Mode::Stall);
    // The counter lives outside the block, because the callbacks hold a reference to it for as
    // long as the source exists.
    std::atomic<int> answers{0};
    auto start = std::chrono::steady_clock::now();
    {
        sdk::HttpAdLimits patient;
        // Far above the 5 s bound: if the destructor waited for the answer limit instead of
        // breaking off the request, the time check below would fail.
        patient.answer = std::chrono::seconds(60);
        sdk::HttpAdSource source(server.Url(), patient);
        source.Load(AdFormat::Rewarded, "u", [&](sdk::AdLoadOutcome) { ++answers; });
        source.Load(AdFormat::Rewarded, "u", [&](sdk::AdLoadOutcome) { ++answers; });
        // Goes while the first load is in flight at the server and the second waits its turn.
        for (int i = 0; i < 5000 && server.AdRequests() < 1; ++i) std::this_thread::sleep_for(milliseconds(1));
        // Two loads were asked for, yet one request has arrived: loads of the same format take
        // turns, and the second is still queued when the source goes.
        EXPECT_EQ(server.AdRequests(), 1);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, kNotStuck);
    // Neither the load in flight nor the queued one may call back, not even to report a failure.
    EXPECT_EQ(answers.load(), 0);
}

TEST(HttpAdSourceTest, AFormatTheServerStallsHoldsUpNoOtherFormat) {
    HouseAdsFolder folder;
    DevAdServer server({folder.path()});
    server.SetMode(AdFormat::Rewarded, Mode::Stall);
    std::atomic<int> stalledAnswers{0};
    sdk::HttpAdLimits patient = ShortHttpAdLimits();
    // With the short limit the stall would soon end by itself, and a banner queued behind it could
    // still pass. At 60 s the banner can be on time only if it does not wait.
    patient.answer = std::chrono::seconds(60);
    {
        sdk::HttpAdSource source(server.Url(), patient);
        source.Load(AdFormat::Rewarded, "u", [&](sdk::AdLoadOutcome) { ++stalledAnswers; });
        auto start = std::chrono::steady_clock::now();
        auto banner = LoadAndWait(source, AdFormat::Banner);
        EXPECT_EQ(banner.outcome.kind, Kind::Filled) << banner.outcome.message;
        EXPECT_LT(std::chrono::steady_clock::now() - start, kNotStuck);
    }
    // Read after the source has gone, so the stalled load ended without calling back.
    EXPECT_EQ(stalledAnswers.load(), 0);
}

TEST(HttpAdSourceTest, OnlyPlainWebUrlsNameAServer) {
    for (const char* good : {"http://127.0.0.1:8077", "https://ads.example/base/", "http://h/a/b"})
        EXPECT_TRUE(sdk::HttpAdSource::CheckServerUrl(good)) << good;
    // These lack a web scheme or a host, or carry a space, a query or a fragment. A base URL with
    // a query or fragment could not take the paths that are appended to it.
    for (const char* bad : {"", "127.0.0.1:8077", "file:///tmp/ads", "http://", "http:///path", "http://h/a b",
                            "http://h/?x=1", "http://h/#top", "javascript:alert(1)"}) {
        // Fresh for each URL, so a reason left over from the one before cannot pass for this
        // one's.
        std::string why;
        EXPECT_FALSE(sdk::HttpAdSource::CheckServerUrl(bad, &why)) << bad;
        EXPECT_FALSE(why.empty());
    }
    // Works byte by byte: the accented letter is two bytes in UTF-8 and becomes %C3%A9. A space
    // turns into %20 rather than a plus sign, and the slash is encoded too.
    EXPECT_EQ(sdk::EncodeQueryValue("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
}

}  // namespace
}  // namespace qm::testing
