/*
 * Checks that starting the game's services sets the font language and sends logged errors to a
 * file. The services keep state that outlives a test, so the fixture resets them both before the
 * engine is set up and before it is torn down.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "analytics/DebugManager.h"
#include "analytics/ErrorLogger.h"
#include "analytics/MainThreadDispatcher.h"
#include "app/GameServices.h"
#include "engine/core/Log.h"
#include "engine/ui/FontLibrary.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "tests/support/HeadlessTest.h"

namespace qm::app {
namespace {

using localization::LocalizationController;

class GameServicesTest : public engine::testing::HeadlessTest {
  protected:
    void Configure(engine::EngineConfig& config) override { config.language = "Korean"; }
    void SetUp() override {
        Reset();
        HeadlessTest::SetUp();
    }
    void TearDown() override {
        Reset();
        HeadlessTest::TearDown();
    }
    static void Reset() {
        ErrorLogger::ResetForTests();
        DebugManager::ResetForTests();
        MainThreadDispatcher::ResetForTests();
        LocalizationController::ResetForTests();
        engine::FontLibrary::ResetShared();
    }
};

TEST_F(GameServicesTest, ARunLogsErrorsToTheDayAndHasItsLanguageFontsBeforeTheFirstFrame) {
    DebugManager::SetDevelopmentBuildForTests(false);
    // Proves that the language is still unset here, so the value found below can only come from
    // the start of the services.
    ASSERT_EQ(engine::FontLibrary::Shared().language(), "");
    StartGameServices();

    EXPECT_EQ(engine::FontLibrary::Shared().language(), "Korean")
        << "labels of the first frame are drawn with the language's fonts";
    engine::Log::Error("the first screen could not load");
    std::ifstream in(ErrorLogger::LogFilePath());
    std::stringstream text;
    text << in.rdbuf();
    // The search begins at the colon, so whatever the logger writes in front of the message does
    // not matter.
    EXPECT_NE(text.str().find(": the first screen could not load\nLog type: Error."), std::string::npos)
        << ErrorLogger::LogFilePath();
}

}  // namespace
}  // namespace qm::app
