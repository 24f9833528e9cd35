/*
 * Checks event name rules, the path to readiness and the records that each logging call leaves
 * behind. Readiness is answered by a worker thread after a configured delay and then handed to
 * waiters on the main thread, so tests configure the service first, create the manager next and
 * then run frames until the answer is settled. Calls made before that, or after a negative answer,
 * are dropped and not queued. Once ready, each call can be matched to its record by position in
 * the log.
 */
#include <stdexcept>
#include <thread>

#include "analytics/DebugManager.h"
#include "analytics/FirebaseManager.h"
#include "engine/core/GameObject.h"
#include "sdk/AnalyticsService.h"
#include "sdk/Services.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace qm::testing {
namespace {

using engine::LogType;

struct NameCase {
    std::string event, param;
    bool tooLong, invalid;
};

// Uses a plain test without the fixture, because the rules depend on the two strings alone and
// need no engine.
TEST(EventNameRules, TableOfNames) {
    const std::string forty(40, 'a');
    // The two problems are independent: forty characters pass and forty-one are too long, while
    // forty plus "!" is both too long and invalid. An empty parameter name is accepted, but an
    // empty event name is not.
    const NameCase cases[] = {
        {"StorySelect_Btn_Shop_Click", "", false, false},
        {"Game_Win_1_3", "time_sec", false, false},
        {forty, "", false, false},
        {forty + "b", "", true, false},
        {"Game_Show", forty + "b", true, false},
        {"x", "", false, true},  // one character does not match
        {"1_Game", "", false, true},
        {"_Game", "", false, true},
        {"Game-Show", "", false, true},
        {"Game_Show", "stage number", false, true},
        {"Game_Show", "9lives", false, true},
        {"", "", false, true},
        {forty + "!", "", true, true},
    };
    for (const auto& c : cases) {
        auto problems = FirebaseManager::EventNameProblems(c.event, c.param);
        // Both messages name the whole pair, whichever half is at fault, and the length problem
        // comes first.
        const std::string subject = "Event '" + c.event + "' with param '" + c.param + "'";
        std::vector<std::string> expected;
        if (c.tooLong) expected.push_back(subject + " exceeds 40 characters");
        if (c.invalid) expected.push_back(subject + " contains invalid characters");
        EXPECT_EQ(problems, expected) << c.event << " / " << c.param;
    }
}

class FirebaseManagerTest : public AnalyticsTest {};

TEST_F(FirebaseManagerTest, BecomesReadyAFewFramesLaterAndCallsWaitersOnceOnTheMainThread) {
    // The delay leaves time for the two frames below to run while the answer is still open. It is
    // set before the manager exists, so that the check uses it.
    sdk::Services::Get().analytics().Configure(
        {std::chrono::milliseconds(30), sdk::DependencyStatus::Available});
    engine::GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
    std::vector<std::thread::id> calls;
    FirebaseManager::CheckWaitForReady([&](engine::Object* sender, bool ready) {
        EXPECT_EQ(sender, nullptr);
        EXPECT_TRUE(ready);
        // The thread is recorded here and compared later with the test's own thread, which is the
        // one that runs the frames.
        calls.push_back(std::this_thread::get_id());
    });
    RunFrames(2);
    EXPECT_FALSE(FirebaseManager::readinessSettled());
    EXPECT_FALSE(FirebaseManager::FirebaseReady());

    ASSERT_TRUE(RunUntilReal([] { return FirebaseManager::readinessSettled(); }));
    EXPECT_TRUE(FirebaseManager::FirebaseReady());
    // Gives a second, unwanted call the chance to show up before the count is checked.
    RunFrames(5);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::this_thread::get_id());

    bool late = false;
    // No frame runs before the check, so the callback has to be called inside CheckWaitForReady
    // itself.
    FirebaseManager::CheckWaitForReady([&](engine::Object*, bool ready) { late = ready; });
    EXPECT_TRUE(late) << "after readiness the answer is immediate";
}

TEST_F(FirebaseManagerTest, UnavailableDependenciesDropEverythingAndTellWaitersFalse) {
    sdk::Services::Get().analytics().Configure(
        {std::chrono::milliseconds(0), sdk::DependencyStatus::UnavailableOther});
    std::optional<bool> told;
    // Registered before any manager exists; the waiter is kept and still receives the answer.
    FirebaseManager::CheckWaitForReady([&](engine::Object*, bool ready) { told = ready; });
    StartAnalytics();
    // Tells a waiter that was never called apart from one that was told false.
    ASSERT_TRUE(told.has_value());
    EXPECT_FALSE(*told);
    EXPECT_TRUE(log_.Contains("Could not resolve all Firebase dependencies: UnavailableOther",
                              LogType::Error));

    FirebaseManager::LogEvent("Splash_Show");
    FirebaseManager::SetUserProperties("VersionCode", "23");
    EXPECT_TRUE(AnalyticsRecords().empty());
    EXPECT_TRUE(log_.Contains("Firebase not ready", LogType::Warning));
}

TEST_F(FirebaseManagerTest, LoggingBeforeReadinessIsDroppedWithOneNotSetError) {
    // No manager exists yet, so readiness is unknown. Three calls give a single error about that
    // and two warnings, because the call with the 1.5 value adds none.
    FirebaseManager::LogEvent("Splash_Show");
    FirebaseManager::LogEvent("AppPaused", "time_sec", 1.5);
    FirebaseManager::LogScreenView("Splash", "Main");
    auto notSet = [&] {
        int n = 0;
        // The comparison yields 0 or 1, so the sum counts the messages whose text matches exactly.
        for (const auto& m : log_.Messages(LogType::Error))
            n += m == "Firebase ready hasn't been set. Check if a firebase instance existed.";
        return n;
    };
    EXPECT_EQ(notSet(), 1);
    int notReady = 0;
    for (const auto& m : log_.Messages(LogType::Warning)) notReady += m == "Firebase not ready";
    EXPECT_EQ(notReady, 2) << "the double form drops silently";

    sdk::Services::Get().analytics().Configure(
        {std::chrono::milliseconds(0), sdk::DependencyStatus::Available});
    StartAnalytics();
    // Becoming ready does not bring the earlier calls back: they were discarded.
    EXPECT_TRUE(AnalyticsRecords().empty());
}

TEST_F(FirebaseManagerTest, EveryFormReachesTheLogWithTypedParameters) {
    sdk::Services::Get().analytics().Configure(
        {std::chrono::milliseconds(0), sdk::DependencyStatus::Available});
    StartAnalytics();
    FirebaseManager::LogEvent("Splash_Show");
    FirebaseManager::LogEvent("StageSelect_Stage_Click", "stage_number", "3_12");
    FirebaseManager::LogEvent("StageSelect_Btn_Back_Click", "story_id", 3);
    FirebaseManager::LogEvent("Game_Win", {{"stage_number", "1_3"}, {"time_sec", 42.5}});
    // The first argument becomes a parameter key, so the record is named game_event_release and
    // holds level = 7.
    FirebaseManager::LogGameEvent("level", 7);
    FirebaseManager::LogScreenView("Splash", "Main");
    FirebaseManager::SetUserProperties("VersionCode", "23");
    FirebaseManager::SetCustomKey("stage", "1_3");
    FirebaseManager::LogCrashlytics("seed 1234");
    FirebaseManager::LogException(std::runtime_error("saved find missing"));

    auto r = AnalyticsRecords();
    // Fatal on purpose: the helper below indexes the list up to 9 and would read past its end if
    // records were missing.
    ASSERT_EQ(r.size(), 10u);
    auto expect = [&](size_t i, const char* kind, const char* name, nlohmann::json params) {
        EXPECT_EQ(r[i]["kind"], kind) << i;
        EXPECT_EQ(r[i]["name"], name) << i;
        EXPECT_EQ(r[i]["params"], params) << i;
        EXPECT_TRUE(r[i]["time"].is_string());
    };
    // An explicit empty object is needed, since empty braces would build a JSON null, which does
    // not equal {}.
    expect(0, "event", "Splash_Show", nlohmann::json::object());
    expect(1, "event", "StageSelect_Stage_Click", {{"stage_number", "3_12"}});
    expect(2, "event", "StageSelect_Btn_Back_Click", {{"story_id", 3}});
    expect(3, "event", "Game_Win", {{"stage_number", "1_3"}, {"time_sec", 42.5}});
    expect(4, "event", "game_event_release", {{"level", 7}});
    // The screen name appears twice, as the record's name and again among its parameters.
    expect(5, "screen_view", "Splash", {{"screen_name", "Splash"}, {"screen_class", "Main"}});
    expect(6, "user_property", "VersionCode", {{"value", "23"}});
    expect(7, "custom_key", "stage", {{"value", "1_3"}});
    expect(8, "crash_log", "seed 1234", nlohmann::json::object());
    expect(9, "exception", "saved find missing",
           {{"type", "std::runtime_error"}, {"fatal", false}});
    // JSON numbers compare by value, so 3 would also equal 3.0 above; this check proves that the
    // integer type was kept.
    EXPECT_TRUE(r[2]["params"]["story_id"].is_number_integer());
}

TEST_F(FirebaseManagerTest, BadNamesAreReportedInDevelopmentBuildsAndStillSent) {
    sdk::Services::Get().analytics().Configure(
        {std::chrono::milliseconds(0), sdk::DependencyStatus::Available});
    StartAnalytics();
    // The order fixes the positions checked at the end: the development pass writes records 0 and
    // 1, the release pass record 2.
    for (bool dev : {true, false}) {
        DebugManager::SetDevelopmentBuildForTests(dev);
        // Without this the release pass would still find the message from the development pass.
        log_.Clear();
        FirebaseManager::LogEvent("x", "", "");
        bool reported = log_.Contains("Event 'x' with param '' contains invalid characters",
                                      LogType::Exception);
        EXPECT_EQ(reported, dev);
    }
    auto r = AnalyticsRecords();
    // Development build: the exception record, then the event; release: only the event.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0]["kind"], "exception");
    // The bad name is recorded as an exception of this type, but it does not stop the event, which
    // follows as the next record.
    EXPECT_EQ(r[0]["params"]["type"], "std::invalid_argument");
    EXPECT_EQ(r[1]["name"], "x");
    EXPECT_EQ(r[2]["name"], "x");
}

TEST_F(FirebaseManagerTest, ASecondCopyDestroysItsObject) {
    auto* first = engine::GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
    auto* secondObject = engine::GameObject::Create("Firebase (copy)");
    secondObject->AddComponent<FirebaseManager>();
    // Made before the frame runs, because secondObject must not be used once its object has been
    // destroyed.
    engine::Ref<engine::GameObject> second(secondObject);
    RunFrames(1);
    EXPECT_EQ(FirebaseManager::instance(), first);
    EXPECT_FALSE(second);
}

}  // namespace
}  // namespace qm::testing
