/*
 * Checks what reaches the dated JSON-lines log and the engine log: day rollover and time format,
 * an unwritable folder, ad revenue, build-dependent attribution settings and the consent callback.
 * The first two tests drive the log class directly, while the revenue tests go through the wrapper
 * and read the records back with the fixture. Clock and build kind are shared by the whole
 * process, so each test sets them before running the code that depends on them.
 */
#include <filesystem>
#include <fstream>

#include "analytics/AdjustWrapper.h"
#include "analytics/AppTrackingTransparencyHelper.h"
#include "analytics/DebugManager.h"
#include "engine/core/GameObject.h"
#include "sdk/AttributionService.h"
#include "sdk/JsonLinesLog.h"
#include "sdk/Services.h"
#include "sdk/WallClock.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace qm::testing {
namespace {

using namespace std::chrono_literals;

class AnalyticsLogTest : public AnalyticsTest {};

TEST_F(AnalyticsLogTest, OneObjectPerLineInTheFileOfTheLocalDayAndANewFileAfterMidnight) {
    std::tm lastSecond{};
    lastSecond.tm_year = 2026 - 1900;
    lastSecond.tm_mon = 11;
    lastSecond.tm_mday = 22;
    lastSecond.tm_hour = 23;
    lastSecond.tm_min = 59;
    lastSecond.tm_sec = 59;
    // A negative value makes mktime work out whether daylight saving applies, so the fields mean
    // local time in whatever zone the test runs.
    lastSecond.tm_isdst = -1;
    // time_t is converted here as whole seconds, so the fraction is added separately: 23:59:59
    // plus 900 ms, and the later 200 ms step then crosses midnight to 00:00:00.100.
    auto beforeMidnight = std::chrono::system_clock::from_time_t(std::mktime(&lastSecond)) + 900ms;
    auto now = beforeMidnight;
    // The clock reads now by reference, so changing the variable moves the time. It must stay
    // alive for as long as anything asks this clock.
    sdk::WallClock::SetForTests([&] { return now; });

    sdk::JsonLinesLog log;
    const std::string folder = DataFile("analytics");
    ASSERT_TRUE(
        log.Append(folder, "event", "Game_Win", {{"stage_number", "1_3"}, {"time_sec", 12.5}}));
    now += 200ms;  // 00:00:00.100 of the next day
    ASSERT_TRUE(log.Append(folder, "screen_view", "Splash", {{"screen_class", "Main"}}));
    ASSERT_TRUE(log.Append(folder, "crash_log", "line with \"quotes\"\nand a break"));

    auto first = ReadLines(folder + "/2026-12-22.jsonl");
    auto second = ReadLines(folder + "/2026-12-23.jsonl");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 2u) << "an embedded line break stays inside its JSON string";

    auto a = nlohmann::json::parse(first[0]);
    EXPECT_EQ(a["kind"], "event");
    EXPECT_EQ(a["name"], "Game_Win");
    EXPECT_EQ(a["params"]["time_sec"], 12.5);
    // Local time with its offset: "2026-12-22T23:59:59.900+hh:mm" (or -hh:mm).
    const std::string time = a["time"].get<std::string>();
    // Ten characters of date, the T, twelve of time and six of offset make 29. That puts the
    // offset's sign at index 23 and its colon at index 26.
    ASSERT_EQ(time.size(), 29u) << time;
    EXPECT_TRUE(time.starts_with("2026-12-22T23:59:59.900")) << time;
    EXPECT_TRUE(time[23] == '+' || time[23] == '-') << time;
    EXPECT_EQ(time[26], ':') << time;
    auto b = nlohmann::json::parse(second[0]);
    EXPECT_TRUE(b["time"].get<std::string>().starts_with("2026-12-23T00:00:00.100"));
    EXPECT_EQ(nlohmann::json::parse(second[1])["name"], "line with \"quotes\"\nand a break");
}

TEST_F(AnalyticsLogTest, AnUnwritableFolderIsALoggedErrorNotACrash) {
    // A file where the folder should be.
    { std::ofstream(DataFile("blocked")) << "x"; }
    sdk::JsonLinesLog log;
    // The path names a regular file, so no dated file can be created beneath it. Append has to
    // answer false instead of throwing, and the reason goes to the engine log.
    EXPECT_FALSE(log.Append(DataFile("blocked"), "event", "Game_Show"));
    EXPECT_TRUE(log_.Contains("could not write", engine::LogType::Error));
}

TEST_F(AnalyticsLogTest, AdmobRevenueIsReportedInUnitsAndMaxRevenueUnchanged) {
    // Must come before the component is added: attribution is already started and configured right
    // after AddComponent, with no frame run in between.
    DebugManager::SetDevelopmentBuildForTests(true);
    auto* adjust = engine::GameObject::Create("Adjust")->AddComponent<AdjustWrapper>();
    auto& attribution = sdk::Services::Get().attribution();
    ASSERT_TRUE(attribution.started());
    EXPECT_EQ(attribution.config()->environment, sdk::AttributionService::Environment::Sandbox);
    EXPECT_EQ(attribution.config()->urlStrategy, "india");
    EXPECT_EQ(AdjustWrapper::instance(), adjust);

    // The AdMob amount is an integer in millionths of a unit, so 1500000 is recorded as 1.5. The
    // MAX amount is already in units and stays 0.25.
    AdjustWrapper::TrackRevenueAdmob(1500000, "USD");
    AdjustWrapper::TrackRevenueMAX(0.25, "EUR", "applovin", "unit-1", "banner");
    auto r = AnalyticsRecords();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]["kind"], "revenue");
    EXPECT_EQ(r[0]["name"], "admob_sdk");
    // Comparing the whole object also proves that no further parameters are written.
    EXPECT_EQ(r[0]["params"], (nlohmann::json{{"revenue", 1.5}, {"currency", "USD"}}));
    EXPECT_EQ(r[1]["name"], "applovin_max_sdk");
    EXPECT_EQ(r[1]["params"]["revenue"], 0.25);
    EXPECT_EQ(r[1]["params"]["placement"], "banner");
    EXPECT_TRUE(log_.Contains("Adjust tracked Admob revenue: 1.5 USD"));
    EXPECT_TRUE(log_.Contains("Adjust tracked MAX revenue: 0.25 EUR-applovin-unit-1-banner"));
}

TEST_F(AnalyticsLogTest, ReleaseBuildsRunInProductionWithErrorsOnlyAndNoConsoleText) {
    DebugManager::SetDevelopmentBuildForTests(false);
    engine::GameObject::Create("Adjust")->AddComponent<AdjustWrapper>();
    auto config = *sdk::Services::Get().attribution().config();
    EXPECT_EQ(config.environment, sdk::AttributionService::Environment::Production);
    EXPECT_EQ(config.logLevel, sdk::AttributionService::LogLevel::Error);
    AdjustWrapper::TrackRevenueAdmob(1000000, "USD");
    EXPECT_FALSE(log_.Contains("Adjust tracked Admob revenue: 1 USD"));
    // The build kind silences the console text but not the record, which is still written.
    EXPECT_EQ(AnalyticsRecords().size(), 1u);
}

TEST_F(AnalyticsLogTest, TrackingConsentAnswersZeroAtOnce) {
    // Starts empty, so a callback that never ran cannot pass for the answer 0. No frame runs
    // before the check, so Init has to call back before it returns.
    std::optional<int> status;
    AppTrackingTransparencyHelper::Init([&](int s) { status = s; });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(log_.Contains("Tracking status received: 0"));
}

}  // namespace
}  // namespace qm::testing
