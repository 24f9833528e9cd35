/*
 * Drives Manager through its static calls and checks three things against each other: the stack of
 * open screens, the shield that blocks input, and the callbacks the controllers receive. The usual
 * path is to request a change with Load, Add or Close, run frames with RunUntil until the state
 * has settled, then compare the recorded calls. The record keeps growing, so tests clear it with
 * ClearCalls once their starting screen is up. Load replaces the stack behind a curtain that fades
 * out and in, while Add puts a screen on top and Close takes the top one off.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/framework/FrameworkFixture.h"

namespace qm::testing {
namespace {

using State = ManagerObject::State;
using Strings = std::vector<std::string>;
// Timing checks take their tolerance from this, since a callback can land only on a frame and not
// between two.
constexpr float kFrame = 1.f / 60.f;

TEST_F(FrameworkTest, LoadFadesOutThenInAndShowsOnlyAfterTheSecondHalf) {
    const float requested = Now();
    Manager::Load("A", std::string("a"));
    // No frame has run yet: the state and the shield must change inside the Load call itself, or
    // input could still reach the old screen.
    EXPECT_EQ(state(), State::SHIELD_FADE_OUT);
    EXPECT_TRUE(Manager::IsActiveShield());
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));

    const Call* active = Find("A.OnActive(a)");
    const Call* shown = Find("A.OnShown");
    // The pointers are dereferenced just below, so a missing call has to stop the test here.
    ASSERT_TRUE(active && shown);
    // 0.15 s to cover, the load on the next frame, 0.15 s to uncover.
    EXPECT_NEAR(active->at - requested, 0.15f + kFrame, 1.5f * kFrame);
    // 0.15 s is nine frames and the tolerance is 0.025 s, so anything from 0.125 to 0.175 s after
    // OnActive passes.
    EXPECT_NEAR(shown->at - active->at, 0.15f, 1.5f * kFrame);
    EXPECT_EQ(Calls(), (Strings{"A.OnActive(a)", "A.OnShown"}));
    EXPECT_FALSE(Manager::IsActiveShield());
    EXPECT_EQ(Manager::stackCount(), 1);
}

TEST_F(FrameworkTest, TheCurtainIsOpaqueWhileTheNextScreenLoads) {
    LoadAndSettle("A");
    // Without this the record would still start with the OnActive and OnShown of "A".
    ClearCalls();
    Manager::Load("B");
    // In this state the fade to cover is over and the fade to uncover has not begun, so the alpha
    // read below is the end value of the first fade.
    ASSERT_TRUE(RunUntil([&] { return state() == State::SCENE_LOADING; }));
    // Covered as far as the default ease goes: 1 - 1/2048.
    EXPECT_NEAR(Manager::Object()->shieldImageColor().a, 1.f - 1.f / 2048.f, 1e-6f);
    // The old screen is told it is hidden once it is covered, before "B" gets its OnActive.
    EXPECT_EQ(Calls(), (Strings{"A.OnHidden"}));
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    // The fade-in ends as close to transparent as the default ease gets.
    EXPECT_NEAR(Manager::Object()->shieldImageColor().a, 1.f / 2048.f, 1e-6f);
    EXPECT_EQ(Calls(), (Strings{"A.OnHidden", "B.OnActive()", "B.OnShown"}));
}

TEST_F(FrameworkTest, FadesRunOnRealTimeWhateverTheTimeScale) {
    // Scaled time now stands still, so a fade measured in it would make no progress and the load
    // could not settle.
    engine().time().SetTimeScale(0);
    LoadAndSettle("A");
    EXPECT_NE(Find("A.OnShown"), nullptr);
}

TEST_F(FrameworkTest, LoadDuringEitherFadeOrWhileTheNextScreenLoadsIsIgnoredWithAWarning) {
    LoadAndSettle("A");
    // These are the states one load passes through, in order, so a second load is tried in each
    // phase of the change.
    for (State during : {State::SHIELD_FADE_OUT, State::SCENE_LOADING, State::SHIELD_FADE_IN}) {
        SCOPED_TRACE(static_cast<int>(during));
        ClearCalls();
        log_.Clear();
        Manager::Load("B", std::string("first"));
        // For SHIELD_FADE_OUT this holds as soon as Load returns; the other two need frames to
        // pass.
        ASSERT_TRUE(RunUntil([&] { return state() == during; }));
        Manager::Load("A", std::string("ignored"));
        EXPECT_TRUE(log_.Contains("Scene is fading in/out, this load will be ignored",
                                  engine::LogType::Warning));
        ASSERT_TRUE(RunUntil([&] { return Settled(); }));
        // Half a second more, so that a load that was wrongly kept for later would have started
        // and replaced "B".
        RunFrames(30);
        EXPECT_EQ(Manager::MainController()->SceneName(), "B");
        EXPECT_EQ(Find("A.OnActive(ignored)"), nullptr);
        // Nothing was queued: the next screen gets its own data, not the dropped one.
        Manager::Add("P", std::string("mine"));
        // Waiting for the count as well makes sure the popup has reached the stack before its data
        // is checked.
        ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() == 2; }));
        EXPECT_NE(Find("P.OnActive(mine)"), nullptr);
        CloseAndSettle();
        // Each round loads "B" from "A", so the popup is closed and "A" put back for the next
        // phase.
        LoadAndSettle("A");
    }
}

TEST_F(FrameworkTest, TwoAddsInOneFrameOpenTwoScreensWithTheirDataInOrder) {
    LoadAndSettle("A");
    ClearCalls();
    Strings shown;
    Manager::Add("P", std::string("one"), [&] { shown.push_back("one"); });
    Manager::Add("Fade", std::string("two"), [&] { shown.push_back("two"); });
    ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() == 3; }));
    // Both screens are activated before either has shown: the second does not wait for the first
    // to finish opening.
    EXPECT_EQ(Calls(),
              (Strings{"P.OnActive(one)", "Fade.OnActive(two)", "P.OnShown", "Fade.OnShown"}));
    EXPECT_EQ(shown, (Strings{"one", "two"}));
    EXPECT_EQ(Manager::TopController()->SceneName(), "Fade");
    // With three entries the top canvas sorts at 2, one less than the count.
    EXPECT_EQ(Manager::TopController()->Canvas()->sortingOrder(), 2);
}

TEST_F(FrameworkTest, FullScreenPopupSwitchesTheScreenBelowOffUntilItCloses) {
    LoadAndSettle("A");
    // The reference may be kept for the whole test, because adding a screen leaves the one below
    // loaded and at most switches it off.
    engine::GameObject& below = Manager::MainController()->gameObject();
    Manager::Add("F");
    RunFrames(2);
    EXPECT_TRUE(below.activeSelf());  // still visible while the popup slides in
    ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() == 2; }));
    EXPECT_FALSE(below.activeSelf());

    Manager::Close();
    EXPECT_TRUE(below.activeSelf());  // back before the hide animation starts
    ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() == 1; }));
    EXPECT_TRUE(below.activeSelf());
}

TEST_F(FrameworkTest, CloseHidesUnloadsAndReFocusesTheScreenBelow) {
    LoadAndSettle("A");
    Strings order;
    // The third argument is the callback for shown and the fourth the one for hidden; null leaves
    // the first out.
    Manager::Add("P", std::string("p"), nullptr, [&] {
        order.push_back("onHidden");
        EXPECT_EQ(Manager::stackCount(), 2);  // called before the entry is popped
    });
    ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() == 2; }));
    // A handle can still be looked up after the scene is gone, and it must be taken now, while the
    // popup is on top of the stack.
    engine::SceneHandle popupScene = Manager::TopController()->Data().scene;
    EXPECT_EQ(Find("A.OnReFocus"), nullptr);  // opening a popup re-focuses nobody
    ClearCalls();

    Manager::Close();
    EXPECT_TRUE(Manager::IsActiveShield());
    ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() == 1; }));
    EXPECT_EQ(Calls(), (Strings{"P.OnHidden", "A.OnReFocus"}));
    EXPECT_EQ(order, (Strings{"onHidden"}));
    // The entry may leave the stack before its scene is gone, so the unload gets one more frame.
    RunFrames(1);
    EXPECT_EQ(engine().scenes().Find(popupScene), nullptr);

    ClearCalls();
    // A later load must notify "A" alone; a popup that was closed earlier gets no second OnHidden.
    LoadAndSettle("B");
    EXPECT_EQ(Calls(), (Strings{"A.OnHidden", "B.OnActive()", "B.OnShown"}));
}

TEST_F(FrameworkTest, LoadClearsThePopupsWithoutTheirCallbacks) {
    // Names the overlay scene before the load, so that the end of the test has an overlay that
    // could have been lost.
    Manager::SetLoadingSceneName("L");
    LoadAndSettle("A");
    bool popupHidden = false;
    Manager::Add("P", {}, nullptr, [&] { popupHidden = true; });
    ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() == 2; }));
    ClearCalls();

    LoadAndSettle("B");
    // The popup is thrown away with the stack: neither its OnHidden nor its callback runs, and
    // just the bottom screen is notified.
    EXPECT_EQ(Calls(), (Strings{"A.OnHidden", "B.OnActive()", "B.OnShown"}));
    EXPECT_FALSE(popupHidden);
    EXPECT_EQ(Manager::stackCount(), 1);
    EXPECT_EQ(engine().scenes().FindByName("P"), nullptr);
    // The persistent parts stay.
    ASSERT_NE(Manager::Object(), nullptr);
    EXPECT_NE(engine().scenes().PersistentScene().rootCount(), 0u);
    // A call made while no overlay exists is ignored, so the overlay turning active shows that it
    // outlived the load.
    Manager::LoadingAnimation(true);
    EXPECT_TRUE(Manager::loadingActive());
}

TEST_F(FrameworkTest, BackKeyClosesTheTopScreenOnlyWhenNothingShields) {
    LoadAndSettle("A");
    Manager::Add("P");
    Key("escape");  // the popup is still opening
    ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() == 2; }));
    // Still two entries: the key pressed during the opening was dropped, not saved up until the
    // shield went away.
    EXPECT_EQ(Manager::stackCount(), 2);

    Key("escape");
    // The shield is already up when Key returns, so a second press could not close another screen.
    EXPECT_TRUE(Manager::IsActiveShield());
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    EXPECT_EQ(Manager::stackCount(), 1);

    // An entry without a controller takes no key.
    Manager::Add("Bare");
    RunFrames(3);
    ASSERT_EQ(Manager::stackCount(), 2);
    EXPECT_EQ(Manager::TopController(), nullptr);
    Key("escape");
    // Long enough for a close to show its effect if the key had been accepted.
    RunFrames(10);
    EXPECT_EQ(Manager::stackCount(), 2);
}

TEST_F(FrameworkTest, LoadingOverlaySitsAt98OutsideTheStackAndShields) {
    Manager::LoadingAnimation(true);  // before it has arrived: ignored
    EXPECT_FALSE(Manager::loadingActive());
    Manager::SetLoadingSceneName("L");
    EXPECT_EQ(Manager::LoadingSceneName(), "L");
    LoadAndSettle("A");
    // The overlay moved to the persistent scene, where it is the only controller.
    Controller* overlay = Manager::GetController(engine().scenes().PersistentScene());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->SceneName(), "L");
    EXPECT_EQ(overlay->Canvas()->sortingOrder(), 98);
    EXPECT_FALSE(overlay->gameObject().activeSelf());
    EXPECT_EQ(Manager::stackCount(), 1);
    // The overlay gets no OnActive, as it does not come in through Load or Add.
    EXPECT_EQ(Find("L.OnActive()"), nullptr);

    Manager::LoadingAnimation(true);
    EXPECT_TRUE(overlay->gameObject().activeSelf());
    EXPECT_TRUE(Manager::IsActiveShield());
    Manager::LoadingAnimation(false);
    EXPECT_FALSE(Manager::IsActiveShield());
}

TEST_F(FrameworkTest, EmptyStackHasNoTopAndCloseDoesNothing) {
    EXPECT_EQ(Manager::TopController(), nullptr);
    EXPECT_EQ(Manager::stackCount(), 0);
    Manager::Close();
    // With no top entry Close returns without starting a state change, so no shield is left
    // standing.
    EXPECT_EQ(state(), State::SHIELD_OFF);
    EXPECT_FALSE(Manager::IsActiveShield());
}

TEST_F(FrameworkTest, ASceneWithoutAControllerIsLoggedDropsItsRecordAndEndsTheChange) {
    // Each round starts by loading "A", which also clears away the empty entry and the popup left
    // by the round before.
    for (bool single : {false, true}) {
        SCOPED_TRACE(single ? "single" : "additive");
        LoadAndSettle("A");
        // The error of the first round would otherwise satisfy the check in the second.
        log_.Clear();
        if (single)
            Manager::Load("Bare", std::string("dropped"));
        else
            Manager::Add("Bare", std::string("dropped"));
        ASSERT_TRUE(RunUntil([&] { return Settled(); }));
        EXPECT_TRUE(log_.Contains("Scene \"Bare\" has no controller", engine::LogType::Error));
        // The curtain and the shield are gone; the empty entry stays until it is closed.
        EXPECT_FALSE(Manager::IsActiveShield());
        // The single load has replaced "A" with the empty entry, which makes one; the additive one
        // sits on "A", which makes two.
        EXPECT_EQ(Manager::stackCount(), single ? 1 : 2);
        EXPECT_EQ(Manager::TopController(), nullptr);
        // Its record went with it: the next screen gets its own.
        ClearCalls();
        // If the record of "Bare" had stayed behind, this screen would be activated with
        // "dropped".
        AddAndSettle("P", std::string("mine"));
        EXPECT_EQ(Calls(), (Strings{"P.OnActive(mine)", "P.OnShown"}));
    }
}

TEST_F(FrameworkTest, ScreensWithoutAnAnimationStillOpenAndCloseWithAnError) {
    LoadAndSettle("A");
    AddAndSettle("NoAnim", std::string("n"));
    EXPECT_TRUE(log_.Contains("NoAnim has no scene animation", engine::LogType::Error));
    CloseAndSettle();
    // The callbacks come in the same order as for an animated screen. The record was not cleared,
    // so it begins with the opening of "A".
    EXPECT_EQ(Calls(), (Strings{"A.OnActive()", "A.OnShown", "NoAnim.OnActive(n)", "NoAnim.OnShown",
                                "NoAnim.OnHidden", "A.OnReFocus"}));
}

TEST_F(FrameworkTest, UnknownScenesQueueNothing) {
    LoadAndSettle("A");
    Manager::Add("Nowhere", std::string("lost"));
    Manager::Load("Nowhere");
    EXPECT_TRUE(log_.Contains("Nowhere", engine::LogType::Error));
    // Even the full-screen Load must give up before it starts the fade, or the curtain would wait
    // for a scene that does not come.
    EXPECT_EQ(state(), State::SHIELD_OFF);
    AddAndSettle("P", std::string("p"));
    // Had the failed Add left its data behind, "P" would have received "lost".
    EXPECT_NE(Find("P.OnActive(p)"), nullptr);
}

TEST_F(FrameworkTest, ActivatePreviousControllerSwitchesOnlyTheEntryBelowAKnownController) {
    LoadAndSettle("A");
    AddAndSettle("P");
    AddAndSettle("Fade");
    Controller* a = Manager::MainController();
    // Despite its name, p holds the top controller, "Fade"; the controller of "P" is fetched into
    // popup further down.
    Controller* p = Manager::TopController();
    ASSERT_EQ(p->SceneName(), "Fade");

    // Without a controller argument the call counts from the top of the stack; the overload below
    // counts from the controller it is given.
    Manager::ActivatePreviousController(false);  // below the top: P
    auto* popup = Manager::GetController(*engine().scenes().FindByName("P"));
    EXPECT_FALSE(popup->gameObject().activeSelf());
    Manager::ActivatePreviousController(popup, false);  // below P: A
    EXPECT_FALSE(a->gameObject().activeSelf());

    // A controller that is not on the stack switches nothing and keeps the stack.
    auto* stranger =
        engine::GameObject::Create("Stranger")->AddComponent<ProbeController>("X", journal_);
    // Both lower screens are off at this point, so passing true would expose a wrong match by
    // switching one of them on.
    Manager::ActivatePreviousController(stranger, true);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(Manager::stackCount(), 3);
    EXPECT_EQ(Manager::TopController(), p);
    // The bottom entry has nothing below it.
    Manager::ActivatePreviousController(a, true);
    EXPECT_FALSE(a->gameObject().activeSelf());
}

TEST_F(FrameworkTest, CloseThenAddInOneHandlerSwapsThePopups) {
    // The next screen arrives while the closed one is still hiding; one that covers everything
    // and shows at once must not stop that hide by switching it off.
    RegisterScreen("FNone", {.fullScreen = true, .type = SceneDefaultAnimation::AnimationType::None});
    // One ordinary popup and one full screen without animation, so that the newcomer finishes
    // after the hide in one round and can finish before it in the other.
    for (const char* next : {"Fade", "FNone"}) {
        SCOPED_TRACE(next);
        LoadAndSettle("A");
        AddAndSettle("P");
        ClearCalls();
        // Close only starts the hide. No frame runs before the Add, so the next screen is
        // requested while "P" is still an entry.
        Manager::Close();
        Manager::Add(next, std::string("next"));
        // The hide and the show overlap and either may end first, so both have to be waited for.
        ASSERT_TRUE(RunUntil([&] {
            return Settled() && Find("P.OnHidden") && Find(std::string(next) + ".OnShown");
        }));
        RunFrames(1);
        // "A" and the new screen: the entry of "P" has to be removed from below the one that is
        // now on top.
        ASSERT_EQ(Manager::stackCount(), 2);
        EXPECT_EQ(Manager::TopController()->SceneName(), next);
        EXPECT_EQ(engine().scenes().FindByName("P"), nullptr);
        EXPECT_NE(engine().scenes().FindByName(next), nullptr);
        EXPECT_FALSE(Manager::IsActiveShield());
        // Nobody below came back to the top.
        EXPECT_EQ(Find("A.OnReFocus"), nullptr);
        // "A" stays active under "Fade" and is switched off under "FNone", the one that covers
        // everything.
        EXPECT_EQ(Manager::MainController()->gameObject().activeSelf(),
                  std::string(next) != "FNone");
        CloseAndSettle();
        EXPECT_TRUE(Manager::MainController()->gameObject().activeSelf());
    }

    // Closed while the screen below it is still hiding, the full screen gives the stack back
    // to the one under both.
    LoadAndSettle("A");
    AddAndSettle("P");
    ClearCalls();
    Manager::Close();
    Manager::Add("FNone");
    ASSERT_TRUE(RunUntil([&] { return Find("FNone.OnShown") != nullptr; }));
    // A precondition for what follows: if "P" had already finished hiding, the second Close would
    // not overlap the first.
    ASSERT_EQ(Find("P.OnHidden"), nullptr);
    Manager::Close();
    ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() == 1; }));
    // "A" was switched off by "FNone" and must come back although "P" stood between them when the
    // full screen opened.
    EXPECT_TRUE(Manager::MainController()->gameObject().activeSelf());
}

TEST_F(FrameworkTest, AScreenAddedAroundAFullScreenLoadGetsItsOwnRecord) {
    for (State during : {State::SHIELD_FADE_OUT, State::SCENE_LOADING, State::SHIELD_FADE_IN}) {
        SCOPED_TRACE(static_cast<int>(during));
        LoadAndSettle("A");
        ClearCalls();
        bool popupShown = false;
        Manager::Load("B", std::string("full"));
        ASSERT_TRUE(RunUntil([&] { return state() == during; }));
        Manager::Add("P", std::string("popup"), [&] { popupShown = true; });
        // Waiting for "B" at the bottom keeps a settled moment on the old screen from ending the
        // wait too early.
        ASSERT_TRUE(RunUntil([&] {
            return Settled() && Manager::MainController()->SceneName() == "B";
        }));
        RunFrames(30);
        EXPECT_NE(Find("B.OnActive(full)"), nullptr);
        EXPECT_NE(Find("B.OnShown"), nullptr);
        if (during == State::SHIELD_FADE_OUT) {
            // It opened over the old screen, which the load then replaced.
            EXPECT_EQ(Manager::stackCount(), 1);
        } else {
            EXPECT_NE(Find("P.OnActive(popup)"), nullptr);
            EXPECT_TRUE(popupShown);
            EXPECT_EQ(Manager::stackCount(), 2);
            CloseAndSettle();
        }
        // Two records are pending at once. These checks rule out that the popup took the data of
        // the load, that the load took the popup's, or that "B" opened with none.
        EXPECT_EQ(Find("P.OnActive(full)"), nullptr);
        EXPECT_EQ(Find("B.OnActive(popup)"), nullptr);
        EXPECT_EQ(Find("B.OnActive()"), nullptr);
    }
}

TEST_F(FrameworkTest, EveryOpeningScreenIsShieldedUntilItHasShown) {
    struct Case {
        const char* name;
        std::function<void()> open;  // ends with "Fade" on its way in
    };
    const Case cases[] = {
        {"from the onHidden of the screen closing",
         [this] {
             Manager::Add("P", {}, nullptr, [] { Manager::Add("Fade"); });
             // A failed ASSERT in a lambda leaves the lambda and not the test, so the loop below
             // would still run.
             ASSERT_TRUE(RunUntil([&] { return Settled() && Find("P.OnShown"); }));
             Manager::Close();
         }},
        {"as the second of two in one frame",
         [] {
             Manager::Add("P");
             Manager::Add("Fade");
         }},
        {"while the curtain lifts over a new full screen",
         [this] {
             Manager::Load("B");
             ASSERT_TRUE(RunUntil([&] { return state() == State::SHIELD_FADE_IN; }));
             Manager::Add("Fade");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadAndSettle("A");
        // Needed for the loop below, which stops at the first "Fade.OnShown"; the one from the
        // previous case would end it at once.
        ClearCalls();
        c.open();
        // Counts passes, not frames: each key press runs two, so the limit of 300 passes is 600
        // frames.
        for (int frame = 0; !Find("Fade.OnShown"); ++frame) {
            ASSERT_LT(frame, 300);
            ASSERT_TRUE(Manager::IsActiveShield()) << "frame " << frame;
            Key("escape");  // two frames; must reach nobody while a screen opens
        }
        EXPECT_EQ(Manager::TopController()->SceneName(), "Fade");
        ASSERT_TRUE(RunUntil([&] { return Settled(); }));
        EXPECT_FALSE(Manager::IsActiveShield());
        // Of all those key presses none may have closed the screen, not even one that was sent
        // just before it had shown.
        EXPECT_EQ(Find("Fade.OnHidden"), nullptr);
    }
}

TEST_F(FrameworkTest, TheLastScreenIsNeverClosed) {
    LoadAndSettle("A");
    ClearCalls();
    // The back key comes first and the direct Close after it; neither may start a hide or raise
    // the shield on the only screen.
    Key("escape");
    RunFrames(30);
    Manager::Close();
    EXPECT_TRUE(log_.Contains("The last screen is not closed", engine::LogType::Warning));
    // Gives a hide that was started by mistake the time to show up in the record.
    RunFrames(30);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Manager::stackCount(), 1);
    EXPECT_EQ(Manager::MainController()->SceneName(), "A");
    EXPECT_FALSE(Manager::IsActiveShield());
}

}  // namespace
}  // namespace qm::testing
