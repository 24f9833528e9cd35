/*
 * Plays a script's click command while a full-screen ad covers a game popup that has a Close
 * button too. A local ad source fills loads from a worker thread, and the fixture installs it next
 * to an event system. RunScript parses a script and steps it frame by frame. The first run has to
 * close the ad and leave the popup alone, and the second has to reach the popup.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/ScriptParser.h"
#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "sdk/AdPresenter.h"
#include "sdk/FullScreenAds.h"
#include "sdk/MobileAds.h"
#include "sdk/WorkerThread.h"
#include "tests/support/HeadlessTest.h"

namespace qm::app {
namespace {

// Fills every load with a small picture, from a thread of its own.
class FillingSource : public sdk::AdSource {
public:
    void Load(sdk::AdFormat, const std::string&, LoadDone done) override {
        // done runs on the worker's thread, after Load may already have returned to its caller.
        worker_.Post([done] {
            auto picture = std::make_shared<sdk::AdPicture>();
            picture->width = picture->height = 2;
            // 2 x 2 pixels at four bytes each make 16 bytes; 255 in each gives opaque white.
            picture->rgba.assign(16, 255);
            sdk::AdLoadOutcome outcome;
            outcome.kind = sdk::AdLoadOutcome::Kind::Filled;
            outcome.creative = sdk::AdCreative{"house-1", picture, 3, 0, "USD", 0, {}};
            done(outcome);
        });
    }
    void ReportImpression(const std::string&) override {}

private:
    sdk::WorkerThread worker_{"filling-ads"};
};

struct AdCloseScriptTest : engine::testing::HeadlessTest {
    using Status = ScriptRunner::Status;

    void SetUp() override {
        HeadlessTest::SetUp();
        // The ad state is static and outlives a single test, so it is cleared before the source is
        // installed and again in TearDown, ahead of the base class.
        sdk::MobileAds::ResetForTests();
        sdk::MobileAds::UseSource(std::make_unique<FillingSource>());
        auto* es = engine::GameObject::Create("EventSystem");
        es->AddComponent<engine::StandaloneInputModule>();
        es->AddComponent<engine::EventSystem>();
    }
    void TearDown() override {
        sdk::MobileAds::ResetForTests();
        HeadlessTest::TearDown();
    }

    Status RunScript(const std::string& script) {
        auto parsed = ScriptParser::Parse(script);
        // ASSERT_TRUE would not compile here, because it returns without a value and this function
        // returns a Status.
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        ScriptRunner runner(engine(), parsed.commands);
        // The runner acts before each frame and the loop ends at the first status other than
        // Running. A script still going after 300 frames returns Running, which fails the caller's
        // check for Finished.
        for (int i = 0; i < 300; ++i) {
            auto status = runner.BeforeFrame();
            if (status != ScriptRunner::Status::Running) return status;
            RunFrames(1);
        }
        return ScriptRunner::Status::Running;
    }
};

// "click Close" reaches the ad's close button above a popup that has a close button of its own,
// on the highest canvas the game uses.
TEST_F(AdCloseScriptTest, ClickCloseClosesTheAdBeforeAnythingBelow) {
    auto* popup = engine::GameObject::Create("Popup");
    popup->AddComponent<engine::RectTransform>()->Stretch();
    popup->AddComponent<engine::Canvas>()->SetSortingOrder(1000);
    auto* closeObject = engine::GameObject::Create("Close", popup);
    // The popup's button is stretched, so it also lies under the spot where the ad's own button is
    // clicked.
    closeObject->AddComponent<engine::RectTransform>()->Stretch();
    closeObject->AddComponent<engine::Image>();
    int popupCloses = 0;
    closeObject->AddComponent<engine::Button>()->onClick.Connect([&] { ++popupCloses; });

    std::shared_ptr<sdk::InterstitialAd> ad;
    std::mutex mutex;
    // The callback can run on another thread, so ad is written and read under the mutex.
    sdk::InterstitialAd::Load("unit", {}, [&](std::shared_ptr<sdk::InterstitialAd> loaded, std::optional<sdk::LoadAdError>) {
        std::lock_guard lock(mutex);
        ad = loaded;
    });
    // 2000 sleeps of 500 microseconds allow at least a second for the load. The lock is released
    // before each sleep, so the callback can get in.
    for (int i = 0; i < 2000; ++i) {
        {
            std::lock_guard lock(mutex);
            if (ad) break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ASSERT_NE(ad, nullptr);
    ad->Show();
    ASSERT_TRUE(sdk::AdPresenter::Current()->showingFullScreen());

    EXPECT_EQ(RunScript("click Close\nwait 0.1\n"), Status::Finished);
    EXPECT_FALSE(sdk::AdPresenter::Current()->showingFullScreen());
    EXPECT_EQ(popupCloses, 0);
    // With the ad gone the same script presses the popup's button, which shows that the earlier
    // count of zero was not due to a dead button.
    EXPECT_EQ(RunScript("click Close\nwait 0.1\n"), Status::Finished);
    EXPECT_EQ(popupCloses, 1);
}

}  // namespace
}  // namespace qm::app
