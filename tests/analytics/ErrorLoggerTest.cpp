/*
 * Checks how engine log messages become entries in a text file per day and, in development builds,
 * toasts on screen. Initialize hooks the logger up, after which the tests simply write to the
 * engine log and read the file or count toasts. Clock, build kind and toast template are set up
 * before the first message, since each affects what that message produces. Messages from worker
 * threads reach the file and the screen by different timing, so the frames run between checks
 * matter.
 */
#include <filesystem>
#include <thread>

#include "analytics/DebugManager.h"
#include "analytics/ErrorLogger.h"
#include "analytics/ToastMessage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/WallClock.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace qm::testing {
namespace {

using engine::Log;
using engine::LogType;

class ErrorLoggerTest : public AnalyticsTest {
  protected:
    // 12:00 local time on the given day of December 2026.
    static sdk::WallClock::TimePoint Noon(int day) {
        std::tm t{};
        t.tm_year = 2026 - 1900;
        // Months count from 0, so 11 is December; years count from 1900.
        t.tm_mon = 11;
        t.tm_mday = day;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&t));
    }
    // Collects the live toasts, which sit at the root of the persistent scene. One that was told
    // to close can remain there until the frame ends, so those already marked for destruction are
    // left out.
    std::vector<ToastMessage*> Toasts() {
        std::vector<ToastMessage*> out;
        for (const auto& root : engine().scenes().PersistentScene().roots())
            if (auto* toast = root->GetComponent<ToastMessage>();
                toast && !root->IsDestroyRequested())
                out.push_back(toast);
        return out;
    }
};

TEST_F(ErrorLoggerTest, ErrorsAndExceptionsGoToTheFileOfTheirDay) {
    DebugManager::SetDevelopmentBuildForTests(false);
    auto now = Noon(22);
    // The clock reads now by reference, so the later assignment moves the logger to the next day's
    // file.
    sdk::WallClock::SetForTests([&] { return now; });
    ErrorLogger::Initialize();

    Log::Error("picture data of stage 3_12 is missing");
    Log::Info("an ordinary line");
    Log::Warning("a warning");
    now = Noon(23);
    Log::Write(LogType::Exception, "bad record", "at User::Load");

    auto first = ReadText(DataFile("log_20261222.txt"));
    // An exact match also proves that the info and warning lines were left out. The stack trace is
    // empty here, which leaves three line breaks in a row at the end.
    EXPECT_EQ(first,
              "2026-12-22 12:00:00Z: picture data of stage 3_12 is missing\nLog type: "
              "Error.\nStack trace:\n\n\n");
    auto second = ReadText(DataFile("log_20261223.txt"));
    EXPECT_EQ(
        second,
        "2026-12-23 12:00:00Z: bad record\nLog type: Exception.\nStack trace:\nat User::Load\n\n");
    EXPECT_TRUE(Toasts().empty()) << "no toasts in release builds";
}

TEST_F(ErrorLoggerTest, ChosenTypesOnlyAndAFailedWriteIsNotFatal) {
    ErrorLogger::LogSetting setting;
    // The given set replaces the default one, so errors, which are written by default, are now
    // skipped.
    setting.logTypesIncluded = {LogType::Warning};
    // NotSet matches no build or switch state, so no toast is asked for.
    setting.showToastFlag = DebugModeFlag::NotSet;
    ErrorLogger::Initialize(setting);
    Log::Error("not written");
    Log::Warning("written");
    auto text = ReadText(ErrorLogger::LogFilePath());
    EXPECT_EQ(text.find("not written"), std::string::npos);
    // The leading colon comes from the end of the time stamp, so this cannot match the text "not
    // written".
    EXPECT_NE(text.find(": written\nLog type: Warning."), std::string::npos);

    // A folder where the file should be: the line is lost, the game goes on.
    std::filesystem::remove(ErrorLogger::LogFilePath());
    // The existing file had to be removed first, because a directory cannot be created at a path
    // that a file occupies.
    std::filesystem::create_directories(ErrorLogger::LogFilePath());
    EXPECT_FALSE(ErrorLogger::LogToTextFile("lost"));
}

TEST_F(ErrorLoggerTest, DevelopmentBuildsShowErrorsAsToastsAlsoFromWorkerThreads) {
    DebugManager::SetDevelopmentBuildForTests(true);
    // Needed before the first error: without the template ShowMessage reports an error and returns
    // null.
    ToastMessage::RegisterTemplate(engine().templates());
    ErrorLogger::Initialize();

    Log::Error("shown at once");
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(Toasts()[0]->text()->text(), "shown at once");

    // Joining ensures that the message was fully logged before the count, so an unchanged count
    // means that the toast is waiting and not that the thread is late.
    std::thread([] { Log::Error("from a worker"); }).join();
    EXPECT_EQ(Toasts().size(), 1u) << "scene objects wait for the main thread";
    RunFrames(2);
    ASSERT_EQ(Toasts().size(), 2u);

    // Five seconds of game time close them; OK closes at once.
    Toasts()[1]->button()->onClick.Invoke();
    RunFrames(1);
    EXPECT_EQ(Toasts().size(), 1u);
    // The small margin carries game time past the closing moment, so the check does not depend on
    // rounding.
    RunSeconds(ErrorLogger::kToastSeconds + 0.1);
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(ErrorLoggerTest, AMissingToastTemplateIsReportedAndShowsNothing) {
    // The fixture registers no template, so this call meets the missing case.
    EXPECT_EQ(ToastMessage::ShowMessage("hello", 5), nullptr);
    EXPECT_TRUE(log_.Contains("missing template \"ToastMessageCanvas\" for the toast: hello",
                              LogType::Error));
}

TEST_F(ErrorLoggerTest, ToastSurvivesSceneLoads) {
    ToastMessage::RegisterTemplate(engine().templates());
    engine().scenes().RegisterBuilder("Other", [](engine::Scene&) {});
    auto* toast = ToastMessage::ShowMessage("stays", 5);
    ASSERT_NE(toast, nullptr);
    // Goes false if the scene change destroys the toast, which a raw pointer could not show.
    engine::Ref<ToastMessage> ref(toast);
    engine().scenes().LoadScene("Other");
    RunFrames(2);
    EXPECT_TRUE(ref);
}

}  // namespace
}  // namespace qm::testing
