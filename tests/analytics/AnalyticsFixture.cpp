/*
 * Clears process-wide analytics state around each test, starts the manager on demand and reads
 * back what the code under test wrote to disk. SetUp and TearDown both go through ResetAll before
 * the base class step, so a test neither inherits state nor leaves it behind. Records travel from
 * the log file through ReadLines into parsed JSON, while ReadText returns a file's bytes unchanged
 * for exact comparisons.
 */
#include "tests/analytics/AnalyticsFixture.h"

#include <fstream>
#include <sstream>
#include <thread>

#include "analytics/AdjustWrapper.h"
#include "analytics/AppTrackingTransparencyHelper.h"
#include "analytics/DebugManager.h"
#include "analytics/ErrorLogger.h"
#include "analytics/FirebaseCloudMessagingHelper.h"
#include "analytics/FirebaseManager.h"
#include "analytics/MainThreadDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Paths.h"
#include "sdk/JsonLinesLog.h"
#include "sdk/Services.h"
#include "sdk/WallClock.h"

namespace qm::testing {

void AnalyticsTest::ResetAll() {
    sdk::Services::ResetForTests();  // first: joins the worker threads that post continuations
    MainThreadDispatcher::ResetForTests();
    FirebaseManager::ResetForTests();
    FirebaseCloudMessagingHelper::ResetForTests();
    AdjustWrapper::ResetForTests();
    AppTrackingTransparencyHelper::ResetForTests();
    ErrorLogger::ResetForTests();
    DebugManager::ResetForTests();
    sdk::WallClock::ResetForTests();
}

void AnalyticsTest::SetUp() {
    ResetAll();
    HeadlessTest::SetUp();
}

void AnalyticsTest::TearDown() {
    ResetAll();
    HeadlessTest::TearDown();
}

void AnalyticsTest::StartAnalytics() {
    engine::GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
    // A timeout marks the test as failed but returns from this function only; the calling test
    // body carries on, because a fatal assertion does not unwind its caller.
    ASSERT_TRUE(RunUntilReal([] { return FirebaseManager::readinessSettled(); }));
}

std::string AnalyticsTest::DataFile(const std::string& relative) const {
    return (dataDir_.path() / relative).string();
}

std::vector<nlohmann::json> AnalyticsTest::AnalyticsRecords() const {
    std::vector<nlohmann::json> out;
    // If the file does not exist, the stream fails to open and ReadLines returns an empty list.
    // Tests can therefore expect zero records even when nothing was ever logged.
    for (const auto& line : ReadLines(sdk::JsonLinesLog::FileFor(DataFile("analytics"))))
        out.push_back(nlohmann::json::parse(line));
    return out;
}

std::vector<std::string> AnalyticsTest::ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string AnalyticsTest::ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace qm::testing
