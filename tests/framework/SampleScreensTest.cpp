/*
 * Plays the demo from its start scene by tapping buttons and pressing the back key, and checks the
 * screens that result. The fixture resets Manager, registers the demo scenes and waits until a
 * first screen stands settled, so each test starts from there with an empty log. From then on the
 * log serves as the record: the demo controllers write a line for each lifecycle call, and
 * Lifecycle() picks these lines out.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Controller.h"
#include "framework/Manager.h"
#include "framework/ManagerObject.h"
#include "framework/FrameworkScenes.h"
#include "tests/support/HeadlessTest.h"

namespace qm {
namespace {

using Strings = std::vector<std::string>;

// The demo as the player sees it: started from "DMain", driven by taps on its buttons.
class SampleScreensTest : public engine::testing::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Manager is reached through static calls, so its state could carry over from an earlier
        // test; it is reset before the scenes load and again at the end.
        Manager::ResetForTests();
        RegisterFrameworkScenes(engine());
        engine().scenes().LoadScene("DMain");
        // Settled() dereferences the manager object, so the object has to be tested first while
        // the start scene is still loading.
        ASSERT_TRUE(RunUntil([] { return Manager::Object() && Settled(); }, 180));
        // Drops the lifecycle lines of the start-up, which the exact comparisons in the tests do
        // not expect.
        log_.Clear();
    }
    void TearDown() override {
        Manager::ResetForTests();
        HeadlessTest::TearDown();
    }
    // An entry without a controller does not count as settled, since the tests go on to use
    // TopController() directly.
    static bool Settled() {
        return Manager::Object()->GetState() == ManagerObject::State::SHIELD_OFF &&
               Manager::TopController();
    }
    // Lifecycle lines of the demo controllers, in order.
    Strings Lifecycle() const {
        Strings out;
        // Matches on the text " On", as in "Popup1 OnActive", so any other message containing it
        // would be listed too.
        for (auto& m : log_.Messages())
            if (m.find(" On") != std::string::npos) out.push_back(m);
        return out;
    }
    // The label is used twice, as the name of the object under the panel of the top screen and as
    // the text it must show. A failed ASSERT returns from this helper only; the test carries on.
    void TapButton(const std::string& label) {
        engine::GameObject* button =
            Manager::TopController()->gameObject().Find("Canvas/Panel/" + label);
        ASSERT_NE(button, nullptr) << label;
        ASSERT_NE(button->GetComponent<engine::Button>(), nullptr);
        EXPECT_EQ(button->Find("Text")->GetComponent<engine::Text>()->text(), label);
        engine::Vec2 at = button->GetComponent<engine::RectTransform>()->ScreenCenterTopLeft();
        Tap(at.x, at.y);
    }
    void RunUntilSettled() {
        ASSERT_TRUE(RunUntil([] { return Settled(); }));
    }
};

TEST_F(SampleScreensTest, StartsOnTopWithTheLoadingOverlayReady) {
    EXPECT_EQ(Manager::LoadingSceneName(), "DLoading");
    EXPECT_EQ(Manager::MainController()->SceneName(), "DTop");
    EXPECT_EQ(Manager::stackCount(), 1);
    // The shield goes up only if the overlay has arrived, which makes this a check that it is
    // ready.
    Manager::LoadingAnimation(true);
    EXPECT_TRUE(Manager::IsActiveShield());
    Manager::LoadingAnimation(false);
}

TEST_F(SampleScreensTest, PopupsOpenTwoPopupsWithTheirTextsAndCloseWithTheBackKey) {
    TapButton("Popups");
    // One tap opens both popups, so the wait is for three entries: the start screen and two on
    // top.
    ASSERT_TRUE(RunUntil([] { return Manager::stackCount() == 3 && Settled(); }));
    EXPECT_EQ(Lifecycle(),
              (Strings{"Popup1 OnActive", "Popup2 OnActive", "Popup1 OnShown", "Popup2 OnShown"}));
    auto* message = Manager::TopController()->gameObject().Find("Canvas/Panel/Message");
    EXPECT_EQ(message->GetComponent<engine::Text>()->text(), "Popup2");
    EXPECT_NE(Manager::TopController()->shield(), nullptr);

    log_.Clear();
    Key("escape");
    ASSERT_TRUE(RunUntil([] { return Manager::stackCount() == 2 && Settled(); }));
    EXPECT_EQ(Lifecycle(), (Strings{"Popup2 OnHidden", "Popup1 OnReFocus"}));
}

TEST_F(SampleScreensTest, SelectThenGameThenBackToTopThroughTheLoadingOverlay) {
    TapButton("Select");
    ASSERT_TRUE(RunUntil([] { return Manager::stackCount() == 2 && Settled(); }));
    EXPECT_FALSE(Manager::MainController()->gameObject().activeSelf());  // covered by DSelect

    TapButton("Game");
    ASSERT_TRUE(
        RunUntil([] { return Manager::MainController()->SceneName() == "DGame" && Settled(); }));
    // "DSelect" is cleared by the load and gets no OnHidden; the bottom screen "DTop" does.
    EXPECT_EQ(Lifecycle(), (Strings{"DSelect OnActive", "DSelect OnShown", "DTop OnHidden",
                                    "DGame OnActive", "DGame OnShown"}));
    EXPECT_EQ(Manager::stackCount(), 1);

    // The only screen stays on the back key: closing it would leave a black dead end.
    log_.Clear();
    Key("escape");
    RunFrames(30);
    EXPECT_EQ(Manager::stackCount(), 1);
    EXPECT_EQ(Manager::MainController()->SceneName(), "DGame");
    EXPECT_TRUE(Lifecycle().empty());

    TapButton("Top");
    // The overlay is up as soon as the tap is handled, is still up half a second later, and must
    // be gone once the new screen has settled.
    EXPECT_TRUE(Manager::loadingActive());
    RunSeconds(0.5);
    EXPECT_TRUE(Manager::loadingActive());
    ASSERT_TRUE(
        RunUntil([] { return Manager::MainController()->SceneName() == "DTop" && Settled(); }));
    EXPECT_FALSE(Manager::loadingActive());
    EXPECT_EQ(Lifecycle(), (Strings{"DGame OnHidden", "DTop OnActive", "DTop OnShown"}));
}

}  // namespace
}  // namespace qm
