#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "sdk/HttpClient.h"
#include "tests/support/TestHttpServer.h"

namespace {

using engine::testing::TestHttpServer;
using Failure = qm::sdk::HttpResponse::Failure;
using Mode = TestHttpServer::Mode;

TEST(HttpClientTest, EachWayAServerCanAnswerEndsInItsOwnResult) {
    TestHttpServer server;
    struct Case {
        const char* name;
        Mode mode;
        Failure failure;
        long status;
    };
    const Case cases[] = {
        {"body", Mode::Body, Failure::None, 200},         {"500", Mode::Status500, Failure::None, 500},
        {"stall", Mode::Stall, Failure::Timeout, 0},      {"cut off", Mode::CutOff, Failure::CutOff, 0},
        {"oversized", Mode::Oversized, Failure::TooLarge, 0}, {"garbage", Mode::Garbage, Failure::None, 200},
    };
    std::atomic<bool> cancelled{false};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve(c.mode, R"({"a":"b"})");
        auto r = qm::sdk::HttpClient::Perform({server.Url(), std::chrono::milliseconds(300), 256 * 1024}, cancelled);
        EXPECT_EQ(r.failure, c.failure) << r.message;
        EXPECT_EQ(r.status, c.status);
        if (c.mode == Mode::Body) {
            EXPECT_EQ(r.body, R"({"a":"b"})");
        }
        if (!r.completed()) {
            EXPECT_TRUE(r.body.empty());
        }
        EXPECT_EQ(r.message.find("127.0.0.1"), std::string::npos);  // no URL in the words
    }
    auto down = qm::sdk::HttpClient::Perform({TestHttpServer::UnusedUrl(), std::chrono::milliseconds(300)}, cancelled);
    EXPECT_EQ(down.failure, Failure::Network);
    // Only the web protocols: a file or another scheme is never handed to the transfer.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"})
        EXPECT_EQ(qm::sdk::HttpClient::Perform({url}, cancelled).failure, Failure::BadUrl) << url;
}

TEST(HttpClientTest, AnswersOnItsWorkerThreadAndGoingAwayAbortsTheTransferWithoutAnAnswer) {
    TestHttpServer server;
    server.Serve(Mode::Body, "{}");
    std::promise<std::thread::id> answered;
    {
        qm::sdk::HttpClient client("test http");
        client.Get({server.Url()}, [&](const qm::sdk::HttpResponse& r) {
            EXPECT_TRUE(r.ok());
            answered.set_value(std::this_thread::get_id());
        });
        auto future = answered.get_future();
        ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_NE(future.get(), std::this_thread::get_id());
    }
    server.Serve(Mode::Stall);
    std::atomic<int> calls{0};
    {
        qm::sdk::HttpClient client("test http");
        client.Get({server.Url(), std::chrono::seconds(60)}, [&](const qm::sdk::HttpResponse&) { ++calls; });
        client.Get({server.Url(), std::chrono::seconds(60)}, [&](const qm::sdk::HttpResponse&) { ++calls; });
        // Wait until the first transfer is in flight at the server.
        for (int i = 0; i < 5000 && server.requests() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }  // returns long before the 60 s time-out
    EXPECT_EQ(calls.load(), 0);
}

TEST(HttpClientTest, RedactedUrlsKeepOnlySchemeHostAndPort) {
    EXPECT_EQ(qm::sdk::RedactUrl("http://user:key@cfg.example:8080/v1/config?token=abc"), "http://cfg.example:8080/…");
    EXPECT_EQ(qm::sdk::RedactUrl("https://cfg.example"), "https://cfg.example");
    EXPECT_EQ(qm::sdk::RedactUrl("not a url"), "<url>");
}

}  // namespace
