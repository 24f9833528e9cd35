/*
 * Checks how interstitial loads, full-screen showing and the direct SDK calls behave while a
 * scripted ad source gives the answers. A test issues a call whose result comes back through a
 * callback, then runs Pump until that callback has left its mark. Load callbacks come on another
 * thread, so what they write is atomic or guarded by a mutex; the inspector's callback is expected
 * on the main thread and writes plain locals.
 */
#include <atomic>
#include <string>
#include <thread>

#include "ads/AdMobSdkControls.h"
#include "sdk/MobileAds.h"
#include "tests/ads/AdMobFixture.h"

namespace qm::testing {
namespace {

using sdk::InterstitialAd;
using sdk::LoadAdError;

// Loads that cannot be served fail with the SDK's own codes, on the SDK's thread.
TEST_F(AdMobTest, LoadsThatCannotBeServedFailWithTheSdksCodes) {
    struct Case {
        const char* unit;
        ScriptedAdSource::Answer answer;
        bool withSource;
        int code;
    };
    // The first row scripts a fill yet expects kInvalidRequest: the load is refused whatever the
    // source would have answered. The row without a source stays last, because nothing in the loop
    // undoes its reset.
    const Case cases[] = {
        {"", ScriptedAdSource::Answer::Fill, true, LoadAdError::kInvalidRequest},
        {"unit", ScriptedAdSource::Answer::NoFill, true, LoadAdError::kNoFill},
        {"unit", ScriptedAdSource::Answer::Fail, true, LoadAdError::kNetworkError},
        {"unit", ScriptedAdSource::Answer::Fill, false, LoadAdError::kInternalError},
    };
    for (const Case& c : cases) {
        if (!c.withSource) sdk::MobileAds::ResetForTests();
        Script(sdk::AdFormat::Interstitial, c.answer);
        // 99 means no answer yet and -100 that an ad arrived, so neither may equal an expected
        // code.
        std::atomic<int> code = 99;
        std::atomic<bool> onWorker = false;
        InterstitialAd::Load(c.unit, {}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> error) {
            // Stored before code, since Pump stops as soon as code changes and onWorker is read
            // right after.
            onWorker = std::this_thread::get_id() != mainThread_;
            code = ad ? -100 : error->code;
        });
        Pump([&] { return code != 99; });
        EXPECT_EQ(code, c.code) << c.unit << " " << static_cast<int>(c.answer);
        EXPECT_TRUE(onWorker);
    }
}

// An ad shows once; a second full-screen ad cannot cover the first.
TEST_F(AdMobTest, AFullScreenAdShowsOnceAndNeverOverAnother) {
    StartAdMob();
    std::mutex mutex;
    std::shared_ptr<InterstitialAd> first, second;
    InterstitialAd::Load("a", {}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError>) {
        std::lock_guard lock(mutex);
        first = ad;
    });
    InterstitialAd::Load("b", {}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError>) {
        std::lock_guard lock(mutex);
        second = ad;
    });
    Pump([&] {
        std::lock_guard lock(mutex);
        return first && second;
    });
    std::vector<std::string> failures;
    for (auto* ad : {first.get(), second.get()})
        ad->OnAdFullScreenContentFailed.Subscribe([&](const sdk::AdError& e) {
            std::lock_guard lock(mutex);
            failures.push_back(e.message);
        });
    first->Show();
    // Refused because first is on screen; after TapClose, first is refused as already shown. The
    // failures are compared in that order.
    second->Show();
    EXPECT_FALSE(second->CanShowAd());
    TapClose();
    first->Show();
    Pump([&] {
        std::lock_guard lock(mutex);
        return failures.size() == 2;
    });
    EXPECT_EQ(failures, (std::vector<std::string>{"Another full-screen ad is already showing.", "The ad has already been shown."}));
    EXPECT_FALSE(AdOnScreen());
}

// The game's direct SDK calls reach the stand-in once the adapter has started.
TEST_F(AdMobTest, TestDevicesAndTheInspectorReachTheSdk) {
    StartAdMob();
    IAdMobSdkControls* controls = AdMobSdkControls::Current();
    ASSERT_NE(controls, nullptr);
    controls->SetTestDeviceIds({"device-1"});
    EXPECT_EQ(sdk::MobileAds::GetRequestConfiguration().testDeviceIds, std::vector<std::string>{"device-1"});
    // The outer optional tells that the callback ran and the inner one carries its error, so a
    // close without an error would still end the wait.
    std::optional<std::optional<std::string>> closed;
    bool onMain = false;
    controls->OpenAdInspector([&](std::optional<std::string> error) {
        onMain = std::this_thread::get_id() == mainThread_;
        closed = error;
    });
    Pump([&] { return closed.has_value(); });
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(closed->has_value());
}

}  // namespace
}  // namespace qm::testing
