/*
 * Drives the country lookup and the two logging components on top of the analytics fixture. The
 * lookup tests give the geolocation service a canned reply and delay, then count how often the
 * callback runs and what it carries. The component tests start analytics first, attach a logger to
 * a game object, run one frame, and compare the records that come out.
 */
#include "analytics/FirebaseManager.h"
#include "analytics/LocationUtils.h"
#include "analytics/LogFirebaseEventOnClick.h"
#include "analytics/LogFirebaseOnStart.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "sdk/AnalyticsService.h"
#include "sdk/GeolocationService.h"
#include "sdk/Services.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace qm::testing {
namespace {

using namespace std::chrono_literals;

class LocationTest : public AnalyticsTest {
  protected:
    struct Result {
        int calls = 0;
        std::optional<LocationUtils::IpApiData> data;
    };
    // The callback keeps a reference to r, so the Result has to outlive the lookup it was passed
    // to.
    void Ask(Result& r) {
        LocationUtils::GetUserCountryAsync([&r](const std::optional<LocationUtils::IpApiData>& d) {
            ++r.calls;
            r.data = d;
        });
    }
};

TEST_F(LocationTest, NoAnswerWithinThreeSecondsGivesNothingOnce) {
    Result r;
    Ask(r);
    // 2.9 s stops just short of the limit and the next 0.2 s takes the clock to 3.1 s, so the one
    // empty answer has to fall between the two checks.
    RunSeconds(2.9);
    EXPECT_EQ(r.calls, 0);
    RunSeconds(0.2);
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.data.has_value());
    // A further second would show up a callback that fires again after the time-out.
    RunSeconds(1);
    EXPECT_EQ(r.calls, 1);
}

TEST_F(LocationTest, AnAnswerGivesItsCountryAndAnUnreadableOneNothing) {
    sdk::Services::Get().geolocation().Configure(
        {R"({"status":"success","countryCode":"VN"})", 0ms});
    Result r;
    Ask(r);
    ASSERT_TRUE(RunUntilReal([&] { return r.calls > 0; }));
    ASSERT_TRUE(r.data.has_value());
    EXPECT_EQ(r.data->countryCode, "VN");

    // Text that is not JSON and a countryCode that is a number instead of a string both give no
    // data rather than an exception.
    EXPECT_FALSE(LocationUtils::Parse("<html>").has_value());
    EXPECT_FALSE(LocationUtils::Parse(R"({"countryCode": 84})").has_value());
}

TEST_F(LocationTest, ALateAnswerIsIgnored) {
    // The answer comes after the time-out (frames run much faster than real time here, so the
    // game clock passes 3 s long before 2 s of real time).
    sdk::Services::Get().geolocation().Configure({R"({"countryCode":"VN"})", 2000ms});
    Result r;
    Ask(r);
    RunSeconds(3.1);
    // The single call is the time-out's, which is why it carries no country although a valid reply
    // is configured.
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.data.has_value());
}

class LogComponentsTest : public AnalyticsTest {
  protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        // Must come before StartAnalytics, so that start-up finds the dependencies available
        // without delay.
        sdk::Services::Get().analytics().Configure({0ms, sdk::DependencyStatus::Available});
        StartAnalytics();
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (auto& r : AnalyticsRecords()) out.push_back(r["name"]);
        return out;
    }
};

TEST_F(LogComponentsTest, ClickAndToggleLogTheirNames) {
    auto* b = engine::GameObject::Create("Shop");
    b->AddComponent<engine::RectTransform>();
    auto* button = b->AddComponent<engine::Button>();
    b->AddComponent<LogFirebaseEventOnClick>()->eventName = "StorySelect_Btn_Shop_Click";

    auto* t = engine::GameObject::Create("Vibrate");
    t->AddComponent<engine::RectTransform>();
    auto* toggle = t->AddComponent<engine::Toggle>();
    auto* onToggle = t->AddComponent<LogFirebaseEventOnClick>();
    // The toggle logger needs its type set and a name for each direction: eventName is logged on
    // switching on, eventName_ToggleOff on switching off.
    onToggle->uiType = LogFirebaseEventOnClick::UIType::Toggle;
    onToggle->eventName = "Setting_Vibrate_On";
    onToggle->eventName_ToggleOff = "Setting_Vibrate_Off";
    RunFrames(1);

    button->onClick.Invoke();
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"StorySelect_Btn_Shop_Click", "Setting_Vibrate_On",
                                                 "Setting_Vibrate_Off"}));
}

TEST_F(LogComponentsTest, StartLogsAnEventOrAScreenView) {
    engine::GameObject::Create("A")->AddComponent<LogFirebaseOnStart>()->eventName =
        "FTAminigameScreen_Show";
    auto* view = engine::GameObject::Create("B")->AddComponent<LogFirebaseOnStart>();
    view->eventName = "DOD_Cgame";
    // With ScreenName the component records a screen_view. Its screen_class is expected to be
    // Main, not the name of the object it sits on.
    view->m_Type = LogFirebaseOnStart::Type::ScreenName;
    RunFrames(1);
    auto r = AnalyticsRecords();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]["name"], "FTAminigameScreen_Show");
    EXPECT_EQ(r[1]["kind"], "screen_view");
    EXPECT_EQ(r[1]["params"]["screen_class"], "Main");
}

}  // namespace
}  // namespace qm::testing
