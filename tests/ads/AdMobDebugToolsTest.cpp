/*
 * Drives the test device helper and the inspector wrapper against a recorder connected in place of
 * the SDK, then checks what reached the recorder and the log. SetUp connects a fresh recorder
 * before the test body runs, so its lists and counts start empty. Stored preferences are the input
 * of the device tests: the id is written under its key first, by the test or by the tool, and then
 * applied. The last test disconnects the recorder to follow the path without an SDK.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdMobDebugTools.h"
#include "ads/AdMobSdkControls.h"
#include "ads/AdmobAddTestDevice.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Prefs.h"
#include "tests/support/HeadlessTest.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The SDK's side of the two debug calls, recorded.
struct RecordingSdk : IAdMobSdkControls {
    std::vector<std::vector<std::string>> testDeviceCalls;
    std::optional<std::string> inspectorError;
    int inspectorOpens = 0;
    void SetTestDeviceIds(const std::vector<std::string>& ids) override { testDeviceCalls.push_back(ids); }
    // Calls back before it returns, so a test can check the log on the very next line. An empty
    // inspectorError stands for a close without an error.
    void OpenAdInspector(std::function<void(std::optional<std::string>)> closed) override {
        ++inspectorOpens;
        closed(inspectorError);
    }
};

class AdMobDebugToolsTest : public engine::testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        AdMobSdkControls::Connect(sdk_);
    }
    std::shared_ptr<RecordingSdk> sdk_ = std::make_shared<RecordingSdk>();
};

TEST_F(AdMobDebugToolsTest, OnlyAStoredIdentifierBecomesTheTestDevice) {
    AdmobAddTestDevice::Init();
    // The first Init ran with no key at all, this sets up the second with an empty value.
    engine().prefs().SetString(AdmobAddTestDevice::kDeviceIdKey, "");
    AdmobAddTestDevice::Init();
    EXPECT_THAT(sdk_->testDeviceCalls, IsEmpty()) << "none stored, or an empty one: nothing is set";

    engine().prefs().SetString(AdmobAddTestDevice::kDeviceIdKey, "333422B3F7088CEC57E7E9C24342C760");
    AdmobAddTestDevice::Init();
    // The outer matcher counts calls and the inner one ids: exactly one call with one id, over all
    // three Init calls.
    EXPECT_THAT(sdk_->testDeviceCalls, ElementsAre(ElementsAre("333422B3F7088CEC57E7E9C24342C760")));
    EXPECT_TRUE(log_.Contains("Admob set test device Id: 333422B3F7088CEC57E7E9C24342C760"));
}

TEST_F(AdMobDebugToolsTest, AnEnteredIdentifierIsSavedAppliedAndTheFieldHidden) {
    auto* field = engine::GameObject::Create("DeviceIdField");
    auto* tool = engine::GameObject::Create("TestDevice")->AddComponent<AdmobAddTestDevice>();
    tool->inputField = field;
    tool->ToggleDeviceIdInputField(true);
    EXPECT_TRUE(field->activeSelf());

    tool->OnDeviceIdInput("ABC123");
    EXPECT_FALSE(field->activeSelf());
    EXPECT_THAT(sdk_->testDeviceCalls, ElementsAre(ElementsAre("ABC123")));
    // A second Prefs on the same path sees only what is in the file, so a value held just in
    // memory would fail here.
    engine::Prefs reread(engine().prefs().filePath());
    reread.Load();
    EXPECT_EQ(reread.GetString(AdmobAddTestDevice::kDeviceIdKey), "ABC123") << "saved at once";
}

TEST_F(AdMobDebugToolsTest, StartAppliesTheStoredDeviceOnlyWhenAskedTo) {
    engine().prefs().SetString(AdmobAddTestDevice::kDeviceIdKey, "DEV");
    engine::GameObject::Create("Quiet")->AddComponent<AdmobAddTestDevice>();
    RunFrames(1);
    EXPECT_THAT(sdk_->testDeviceCalls, IsEmpty());
    auto* eager = engine::GameObject::Create("Eager")->AddComponent<AdmobAddTestDevice>();
    // Set after AddComponent but before the next frame, which is when the component reads it. The
    // quiet one lives through that frame too, so a single recorded call shows it stayed quiet.
    eager->initOnStart = true;
    RunFrames(1);
    EXPECT_THAT(sdk_->testDeviceCalls, ElementsAre(ElementsAre("DEV")));
}

TEST_F(AdMobDebugToolsTest, TheInspectorOpensAndAnErrorItClosesWithIsLogged) {
    AdInspectorWrapper::OpenAdInspector();
    EXPECT_EQ(sdk_->inspectorOpens, 1);
    EXPECT_FALSE(log_.Contains("Ad inspector", engine::LogType::Error));
    sdk_->inspectorError = "Ad inspector failed to load";
    AdInspectorWrapper::OpenAdInspector();
    EXPECT_TRUE(log_.Contains("Ad inspector closed with an error: Ad inspector failed to load", engine::LogType::Error));
}

TEST_F(AdMobDebugToolsTest, WithoutAConnectedSdkBothCallsAreLoggedAndHarmless) {
    AdMobSdkControls::Connect(nullptr);
    // With an id stored, Init has something to apply, so the absent success line below is due to
    // the missing SDK.
    engine().prefs().SetString(AdmobAddTestDevice::kDeviceIdKey, "DEV");
    AdmobAddTestDevice::Init();
    AdInspectorWrapper::OpenAdInspector();
    EXPECT_TRUE(log_.Contains("AdMob SDK not connected", engine::LogType::Warning));
    EXPECT_FALSE(log_.Contains("Admob set test device Id"));
}

}  // namespace
}  // namespace qm::testing
