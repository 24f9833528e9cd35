/*
 * Checks how remotely configured values reach the game, from the fetch to the typed reads. A test
 * picks a source (a local HTTP server, a file or none), starts the Firebase and Remote objects
 * through Launch or by hand, then compares reads, log lines, analytics records and request counts.
 * Readiness and the end of the fetch are separate events: before readiness a read returns the
 * caller's default, after it the values in force. Values from a good fetch outlive EndLaunch, so
 * tests with several launches depend on their order.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ads/FirebaseRemoteConfigHelper.h"
#include "analytics/DebugManager.h"
#include "analytics/FirebaseManager.h"
#include "sdk/AnalyticsService.h"
#include "sdk/RemoteConfigService.h"
#include "sdk/RemoteConfigStore.h"
#include "sdk/Services.h"
#include "sdk/WallClock.h"
#include "tests/ads/RemoteConfigFixture.h"

namespace qm::testing {
namespace {

using Mode = engine::testing::TestHttpServer::Mode;
using Helper = FirebaseRemoteConfigHelper;

// Every value is text, even the numbers, because a fetch refuses values of another type. Each
// entry drives a different conversion: "1.9" and "-2.7" are cut toward zero, "1e12" is far beyond
// the 2147483647 a 32-bit int can hold, and "maybe" is no recognised switch word.
const nlohmann::json kValues = {
    {"show_open_ad_splash", "1.9"}, {"hint_prompt_interval", "20.5"}, {"change_story_5_order", ""},
    {"morvane_theme", "Christmas"},  {"negative", "-2.7"},            {"word", "abc"},
    {"huge", "1e12"},                {"switch_on", "Yes"},            {"switch_odd", "maybe"}};

TEST_F(RemoteConfigTest, TypedReadsFromALocalServerFollowTheTextOfEachValue) {
    server_.Serve(Mode::Body, kValues.dump());
    ASSERT_EQ(Launch(server_.Url()), true);
    EXPECT_TRUE(log_.Contains("Fetch async done"));
    EXPECT_EQ(Helper::GetInt("show_open_ad_splash", 0), 1);  // truncated toward zero
    EXPECT_EQ(Helper::GetInt("negative", 0), -2);
    EXPECT_EQ(Helper::GetInt("change_story_5_order", 0), 0);  // empty text: the default
    EXPECT_EQ(Helper::GetInt("change_story_5_order", 7), 7);
    EXPECT_EQ(Helper::GetInt("word", 5), 5);   // not a number: the default, logged
    EXPECT_EQ(Helper::GetInt("huge", 3), 3);   // out of range: the default
    EXPECT_EQ(Helper::GetInt("absent", 4), 4);
    EXPECT_FLOAT_EQ(Helper::GetFloat("hint_prompt_interval", 15), 20.5f);
    EXPECT_FLOAT_EQ(Helper::GetFloat("absent", 15), 15.f);
    EXPECT_TRUE(Helper::GetBool("switch_on", false));
    EXPECT_FALSE(Helper::GetBool("switch_odd", true));  // the service's reading, not the default
    EXPECT_FALSE(Helper::GetBool("absent", true));
    EXPECT_EQ(Helper::GetString("morvane_theme", ""), "Christmas");
    EXPECT_EQ(Helper::GetString("absent", "fallback"), "");  // a key with no value reads empty
    EXPECT_TRUE(log_.Contains("\"word\" is not a number", engine::LogType::Warning));
    // All the reads above were served from the one fetch; a read does not go back to the server.
    EXPECT_EQ(server_.requests(), 1);
}

TEST_F(RemoteConfigTest, BeforeReadinessEveryReadGivesItsDefaultAndSaysSo) {
    EXPECT_EQ(Helper::GetString("morvane_theme", ""), "");
    EXPECT_EQ(Helper::GetInt("show_open_ad_splash", 3), 3);
    EXPECT_TRUE(Helper::GetBool("x", true));
    // The log is counted by exact text, so each of the three reads must write the line once,
    // whatever its type.
    auto info = log_.Messages(engine::LogType::Info);
    EXPECT_EQ(std::count(info.begin(), info.end(), "Firebase Remote: init not success"), 3);
}

TEST_F(RemoteConfigTest, AnalyticsNeverReadyMeansNoFetchAndFalseForLaterCallers) {
    sdk::Services::Get().analytics().Configure({std::chrono::milliseconds(1), sdk::DependencyStatus::UnavailableOther});
    server_.Serve(Mode::Body, kValues.dump());
    // Launch has three outcomes: true or false when the callback was called with that result, and
    // nullopt when it was not called at all.
    EXPECT_EQ(Launch(server_.Url()), std::nullopt);  // the waiting callback is never called
    EXPECT_EQ(Helper::initSuccess(), false);
    std::optional<bool> late;
    Helper::CheckAndHandleFetchConfig([&](engine::Object*, bool ok) { late = ok; });
    // No frame runs between the call and this check, so a late caller has to be answered inside
    // the call itself.
    EXPECT_EQ(late, false);
    EXPECT_EQ(Helper::GetInt("show_open_ad_splash", 0), 0);
    // The frames give a wrongly started fetch time to reach the server before the requests are
    // counted.
    RunFrames(5);
    EXPECT_EQ(server_.requests(), 0);
}

TEST_F(RemoteConfigTest, ACallerAfterReadinessIsAnsweredAtOnceWhileTheFetchStillRuns) {
    server_.Serve(Mode::Stall);
    // The short time-out bounds the stalled fetch, so the test ends soon yet has time to act while
    // the fetch is open.
    sdk::RemoteConfigService::Settings settings{server_.Url(), std::chrono::milliseconds(300)};
    ASSERT_TRUE(sdk::Services::Get().remoteConfig().Configure(settings));
    engine::GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
    engine::GameObject::Create("Remote")->AddComponent<Helper>();
    // Waits for readiness alone. Launch is not used here because it reports the result of the
    // fetch, which would already be over by then.
    ASSERT_TRUE(RunUntilReal([] { return Helper::initSuccess().has_value(); }));
    std::optional<bool> answer;
    Helper::CheckAndHandleFetchConfig([&](engine::Object*, bool ok) { answer = ok; });
    // The answer stands for readiness, not for the fetch: this caller hears true although the same
    // fetch ends with false below.
    EXPECT_EQ(answer, true);
    std::optional<bool> fetched;
    Helper::onFetchComplete().Connect([&](engine::Object*, bool ok) { fetched = ok; });
    // The stall outlasts the test; the time-out ends the fetch.
    ASSERT_TRUE(RunUntilReal([&] { return fetched.has_value(); }, 10.0));
    EXPECT_EQ(fetched, false);
}

// One way for a fetch to go wrong, with the error code the helper must report for it.
struct FetchFailure {
    const char* name;
    Mode mode;
    int code;
};

TEST_F(RemoteConfigTest, EachFetchFailureIsReportedByItsCodeAndTheGameGoesOnWithTheDefaults) {
    // Code 1 covers a response that did not arrive properly (error status, time-out, cut-off
    // body); code 2 covers one that arrived but cannot be used (not valid configuration, or too
    // large).
    const FetchFailure cases[] = {
        {"status 500", Mode::Status500, 1}, {"stall past the time-out", Mode::Stall, 1},
        {"body cut off", Mode::CutOff, 1},  {"garbage", Mode::Garbage, 2},
        {"over 256 KiB", Mode::Oversized, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.Serve(c.mode, kValues.dump());
        EXPECT_EQ(Launch(server_.Url(), 300), false);
        EXPECT_TRUE(log_.Contains(fmt::format("Firebase Error: code {}, ", c.code), engine::LogType::Warning));
        EXPECT_TRUE(log_.Contains("Fetch async failed. Either because Firebase fetch failed"));
        auto events = Records("event");
        auto exceptions = Records("exception");
        // The two codes are reported along different paths: code 1 as an analytics event whose
        // name ends in the code, code 2 as an exception record together with a crash log. The
        // ASSERT on the size comes first because the next lines index element 0.
        if (c.code == 1) {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0]["name"], "FirebaseRCH_Fetch_ErrorCode_1");
            EXPECT_TRUE(events[0]["params"]["message"].is_string());
            EXPECT_TRUE(exceptions.empty());
        } else {
            EXPECT_TRUE(events.empty());
            ASSERT_EQ(exceptions.size(), 1u);
            EXPECT_EQ(exceptions[0]["params"]["type"], "qm::RemoteConfigFetchError");
            EXPECT_EQ(Records("crash_log").size(), 1u);
        }
        // The URL never reaches a log or an analytics record.
        for (auto& line : log_.lines()) EXPECT_EQ(line.message.find(server_.Url()), std::string::npos);
        for (auto& record : AnalyticsRecords()) EXPECT_EQ(record.dump().find(server_.Url()), std::string::npos);
        EXPECT_EQ(Helper::GetInt("show_open_ad_splash", 0), 0);
        EXPECT_EQ(Helper::GetString("ads_placement_config_2", "x"), "");  // the in-app default
        EndLaunch();
        // The counts above are exact, so records must not carry over. Without this the stall case,
        // second with code 1, would find two events instead of one. The log is cleared for the
        // same reason: an old "code 1" line would satisfy a later check.
        std::filesystem::remove_all(DataFile("analytics"));
        log_.Clear();
    }
}

TEST_F(RemoteConfigTest, ServerDownGivesTheDefaultsThenTheValuesOfTheLastGoodLaunch) {
    const std::string down = engine::testing::TestHttpServer::UnusedUrl();
    // Nothing has been kept yet on this first launch, so a failed fetch leaves just the in-app
    // defaults.
    EXPECT_EQ(Launch(down, 500), false);
    EXPECT_EQ(Helper::GetInt("show_open_ad_splash", 0), 0);
    EndLaunch();

    server_.Serve(Mode::Body, kValues.dump());
    EXPECT_EQ(Launch(server_.Url()), true);
    EndLaunch();

    // The next launch reads the kept values from the start, before its own fetch ends.
    sdk::RemoteConfigService::Settings settings{down, std::chrono::milliseconds(500)};
    // This launch is built by hand because the kept values have to be read between readiness and
    // the end of the fetch, a moment Launch does not expose.
    ASSERT_TRUE(sdk::Services::Get().remoteConfig().Configure(settings));
    engine::GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
    engine::GameObject::Create("Remote")->AddComponent<Helper>();
    ASSERT_TRUE(RunUntilReal([] { return Helper::initSuccess().has_value(); }));
    // The 1 comes from the text "1.9" kept by the launch before; the in-app default would have
    // given 0, as in the first launch.
    EXPECT_EQ(Helper::GetInt("show_open_ad_splash", 0), 1);
    std::optional<bool> fetched;
    Helper::onFetchComplete().Connect([&](engine::Object*, bool ok) { fetched = ok; });
    ASSERT_TRUE(RunUntilReal([&] { return fetched.has_value(); }, 10.0));
    EXPECT_EQ(fetched, false);
    EXPECT_EQ(Helper::GetString("morvane_theme", ""), "Christmas");  // still in force
    EndLaunch();

    // With no source at all, the kept values serve and the fetch has nothing to do.
    EXPECT_EQ(Launch(""), true);
    EXPECT_EQ(Helper::GetString("morvane_theme", ""), "Christmas");
}

TEST_F(RemoteConfigTest, AFileSourceIsReadWithTheSameCapAndErrors) {
    EXPECT_EQ(Launch(ConfigFile({{"show_open_ad_resume", "1"}})), true);
    EXPECT_EQ(Helper::GetInt("show_open_ad_resume", 0), 1);
    EndLaunch();

    // A missing file counts as a failed transfer, code 1, just like a server that does not answer.
    EXPECT_EQ(Launch("file://" + DataFile("missing.json")), false);
    EXPECT_TRUE(log_.Contains("Firebase Error: code 1, ", engine::LogType::Warning));
    EXPECT_EQ(Helper::GetInt("show_open_ad_resume", 0), 1);  // the last launch's value
    EndLaunch();

    // 300 * 1024 is 307200 bytes, over the cap of 256 KiB (262144 bytes), so the file is refused
    // as unusable with code 2.
    EXPECT_EQ(Launch(ConfigFile({{"k", std::string(300 * 1024, 'x')}}, "big.json")), false);
    EXPECT_TRUE(log_.Contains("Firebase Error: code 2, ", engine::LogType::Warning));
    EndLaunch();

    EXPECT_EQ(Launch(ConfigFile({{"number", 3}}, "typed.json")), false);  // values must be text
    EXPECT_TRUE(log_.Contains("is not a string", engine::LogType::Warning));
    EndLaunch();

    EXPECT_EQ(Launch("file://" + DataFile("")), false);  // a folder is not a configuration
    EXPECT_EQ(Helper::GetInt("show_open_ad_resume", 0), 1);
}

TEST_F(RemoteConfigTest, DamagedKeptValuesAreLoggedAndTheDefaultsServe) {
    // Three kinds of damage: JSON that breaks off, valid JSON whose top level is not an object,
    // and a complete record with a number where a text value belongs.
    const char* damaged[] = {"{\"values\": ", "[]", "{\"source\":\"a\",\"fetched_at\":1,\"values\":{\"k\":3}}"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        std::ofstream(sdk::RemoteConfigStore::PathIn(dataDir_.str())) << text;
        // With no source there is nothing to fetch, so the launch still succeeds; the damage shows
        // in the log alone.
        EXPECT_EQ(Launch(""), true);
        EXPECT_EQ(Helper::GetString("k", "d"), "");
        EXPECT_TRUE(log_.Contains("are damaged", engine::LogType::Error));
        EndLaunch();
        log_.Clear();
    }
    // A good fetch replaces the damaged file whole.
    EXPECT_EQ(Launch(ConfigFile({{"k", "v"}})), true);
    EndLaunch();
    EXPECT_EQ(Launch(""), true);
    EXPECT_EQ(Helper::GetString("k", "d"), "v");
    EXPECT_FALSE(std::filesystem::exists(sdk::RemoteConfigStore::PathIn(dataDir_.str()) + ".tmp"));
}

TEST_F(RemoteConfigTest, AReleaseBuildReusesValuesFromTheSameSourceForTwelveHours) {
    auto start = std::chrono::system_clock::now();
    auto now = start;
    // The clock reads `now` by reference, so assigning to it in the loop moves the time the
    // service sees.
    sdk::WallClock::SetForTests([&now] { return now; });
    server_.Serve(Mode::Body, kValues.dump());
    for (int hours : {0, 11, 13}) {
        SCOPED_TRACE(hours);
        now = start + std::chrono::hours(hours);
        EXPECT_EQ(Launch(server_.Url()), true);
        EndLaunch();
        // Both settings are made again after EndLaunch, so the next launch runs on the test's
        // clock whatever the teardown did. The build kind changes only here, which is why the
        // first pass still runs as a development build.
        sdk::WallClock::SetForTests([&now] { return now; });
        DebugManager::SetDevelopmentBuildForTests(false);
    }
    // Hours 0 (development build) and 13 fetched; hour 11 reused what hour 0 fetched.
    EXPECT_EQ(server_.requests(), 2);
}

}  // namespace
}  // namespace qm::testing
