/*
 * Checks the animation layers from the bottom up. First comes the Tweener, which hands out
 * progress and then calls the end once; then SceneAnimation, which waits some frames between a
 * request and the actual Show or Hide; last SceneDefaultAnimation, with its slides, fade and
 * scale. Some tests call these components directly on a bare object, others go through Manager to
 * see the effect on the callbacks and positions of whole screens.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "framework/SceneAnimation.h"
#include "framework/Tweener.h"
#include "tests/framework/FrameworkFixture.h"

namespace qm::testing {
namespace {

using Strings = std::vector<std::string>;
using Type = SceneDefaultAnimation::AnimationType;

// Records what the tween hands it.
struct ProgressProbe : Tweener {
    // One entry for each ApplyProgress call, in order, so both the last value and the direction
    // can be checked.
    std::vector<float> progress;
    int ends = 0;
    void ApplyProgress(float p) override { progress.push_back(p); }
    void OnEndAnimation() override { ++ends; }
};

// Counts the frames between a request and the played show or hide.
struct CountingAnimation : SceneAnimation {
    Strings played;
    void Show() override { played.push_back("show"); }
    void Hide() override { played.push_back("hide"); }
};

TEST_F(FrameworkTest, TweenEndsWithProgressExactlyOneThenTheEndCall) {
    // 0.283 s is 16.98 frames, so the last step would overshoot 1 if it were not held there. 0.1 s
    // is six frames, and 0 must still give a progress of 1 and an end call.
    for (float duration : {0.283f, 0.1f, 0.f}) {
        SCOPED_TRACE(duration);
        auto* probe = engine::GameObject::Create("probe")->AddComponent<ProgressProbe>();
        probe->SetAnimationDuration(duration);
        probe->Play();
        ASSERT_TRUE(RunUntil([&] { return !probe->isPlaying(); }));
        ASSERT_FALSE(probe->progress.empty());
        EXPECT_EQ(probe->progress.back(), 1.f);
        // Progress may stand still but must not run backwards.
        EXPECT_TRUE(std::is_sorted(probe->progress.begin(), probe->progress.end()));
        EXPECT_EQ(probe->ends, 1);
        // Further frames show that a finished tween does not call its end again.
        RunFrames(3);
        EXPECT_EQ(probe->ends, 1);
    }
}

TEST_F(FrameworkTest, StopCallsTheEndOnlyWhenAsked) {
    auto* probe = engine::GameObject::Create("probe")->AddComponent<ProgressProbe>();
    probe->SetAnimationDuration(1);
    probe->Play();
    probe->Stop(false);
    RunFrames(2);
    EXPECT_EQ(probe->ends, 0);
    // Stopped before a frame has run: Play by itself hands out no progress.
    EXPECT_TRUE(probe->progress.empty());
    probe->Play();
    // The count goes from 0 to 1, so the end is called inside Stop and not on a later frame.
    probe->Stop(true);
    EXPECT_EQ(probe->ends, 1);
}

TEST_F(FrameworkTest, RequestsWaitFourFramesAndALaterRequestWins) {
    auto* animation = engine::GameObject::Create("anim")->AddComponent<CountingAnimation>();
    RunFrames(1);
    animation->StartShow();
    // Nothing may play in the first three frames after a request; the fourth plays it.
    RunFrames(3);
    EXPECT_TRUE(animation->played.empty());
    RunFrames(1);
    EXPECT_EQ(animation->played, (Strings{"show"}));

    animation->StartShow();
    RunFrames(3);
    // Comes one frame before the show would have played. The hide takes its place and waits four
    // full frames of its own, not just the one that was left.
    animation->StartHide();  // restarts the wait
    RunFrames(3);
    EXPECT_EQ(animation->played, (Strings{"show"}));
    RunFrames(1);
    EXPECT_EQ(animation->played, (Strings{"show", "hide"}));
    // The request is used up once it has played, so it does not play again.
    EXPECT_EQ(animation->startState(), SceneAnimation::StartState::IDLE);
}

TEST_F(FrameworkTest, ShowThenHideWithinThreeFramesPlaysOnlyTheHide) {
    LoadAndSettle("A");
    ClearCalls();
    Manager::Add("P");
    RunFrames(1);  // arrived: the show is requested
    ASSERT_EQ(Manager::stackCount(), 2);
    // Two of the four waiting frames have passed, so the show is still pending when Close asks for
    // the hide.
    RunFrames(2);
    Manager::Close();
    ASSERT_TRUE(RunUntil([&] { return Manager::stackCount() == 1 && Settled(); }));
    // The screen was activated and hidden but has no OnShown, because its show was replaced before
    // it could play.
    EXPECT_EQ(Calls(), (Strings{"P.OnActive()", "P.OnHidden", "A.OnReFocus"}));
}

TEST_F(FrameworkTest, StackedScreensStartHiddenAndTheFullScreenDoesNot) {
    // Built by hand to get a full screen with a slide; the animation type is left at its default.
    // Controller and animation each need the link to the other.
    engine().scenes().RegisterBuilder("SlideFull", [this](engine::Scene&) {
        auto* root = engine::GameObject::Create("SlideFull");
        auto* controller = root->AddComponent<ProbeController>("SlideFull", journal_);
        auto* canvas = engine::GameObject::Create("Canvas", root);
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        auto* panel = engine::GameObject::Create("Panel", canvas);
        panel->AddComponent<engine::RectTransform>();
        auto* animation = panel->AddComponent<SceneDefaultAnimation>();
        animation->SetController(controller);
        controller->Animation = animation;
    });
    LoadAndSettle("SlideFull");
    auto* full = Manager::MainController()->gameObject().Find("Canvas/Panel");
    // The full screen must stand exactly in place, as the curtain covers its arrival and it needs
    // no slide.
    EXPECT_EQ(full->GetComponent<engine::RectTransform>()->anchoredPosition(),
              (engine::Vec2{0, 0}));

    Manager::Add("P");
    // One frame is enough for the popup to arrive, while its show is still waiting, so the hidden
    // start position can be read.
    RunFrames(1);
    auto* panel = Manager::TopController()->gameObject().Find("Canvas/Panel");
    EXPECT_EQ(panel->GetComponent<engine::RectTransform>()->anchoredPosition().x, 1080.f);
}

TEST_F(FrameworkTest, FadeScreenEndsItsShowAndHideJustShortOfTheEnds) {
    LoadAndSettle("A");
    // Lies outside the 0 to 1 range of an alpha, so a callback that did not run fails the last
    // check.
    float alphaAtHidden = -1;
    // The alpha has to be read in here: the callback runs while the popup is still the top entry,
    // and after the close its panel is gone.
    Manager::Add("Fade", {}, nullptr, [&] {
        auto* group = Manager::TopController()
                          ->gameObject()
                          .Find("Canvas/Panel")
                          ->GetComponent<engine::CanvasGroup>();
        alphaAtHidden = group->alpha();
    });
    ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() == 2; }));
    auto* group = Manager::TopController()
                      ->gameObject()
                      .Find("Canvas/Panel")
                      ->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // The fade stops 1/2048 short, about 0.00049: the show ends at 0.99951 and the hide at
    // 0.00049.
    EXPECT_NEAR(group->alpha(), 0.99951f, 1e-5f);
    CloseAndSettle();
    EXPECT_NEAR(alphaAtHidden, 0.00049f, 1e-5f);
}

TEST_F(FrameworkTest, ShowTakesTheSceneAnimationDuration) {
    Manager::SetSceneAnimationDuration(0.5f);
    LoadAndSettle("A");
    ClearCalls();
    // Taken right before the Add, so the measured time includes the load and the wait as well as
    // the tween.
    const float requested = Now();
    AddAndSettle("P");
    const Call* shown = Find("P.OnShown");
    ASSERT_NE(shown, nullptr);
    // One frame to load, four to wait, then the tween.
    EXPECT_NEAR(shown->at - requested, 0.5f + 5.f / 60.f, 1.5f / 60.f);
}

// A 540 x 960 screen, so that canvas units and screen pixels differ.
class SlideTest : public FrameworkTest {
  protected:
    void Configure(engine::EngineConfig& config) override {
        config.screenWidth = 540;
        config.screenHeight = 960;
    }
    // The y of 37 is there to be kept: a horizontal slide must not touch it. A null parent gives a
    // panel without a canvas above it.
    SceneDefaultAnimation* MakePanel(engine::GameObject* parent, Type type) {
        auto* panel = engine::GameObject::Create("Panel", parent);
        auto* rect = panel->AddComponent<engine::RectTransform>();
        rect->SetAnchoredPosition({0, 37});
        auto* animation = panel->AddComponent<SceneDefaultAnimation>();
        animation->m_AnimationType = type;
        return animation;
    }
};

TEST_F(SlideTest, SlidesStartOneCanvasAwayAndKeepTheirCrossPosition) {
    auto* canvasObject = engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>();
    // The screen is half the reference size in both directions, so the canvas is still 1080 by
    // 1920 units. A slide that used pixels would start at 540 or 960.
    canvasObject->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1080, 1920});

    struct Case {
        Type type;
        engine::Vec2 hidden;
    };
    const Case cases[] = {
        {Type::SlideFromRight, {1080, 37}},
        {Type::SlideFromLeft, {-1080, 37}},
        {Type::SlideFromBottom, {0, -1920}},
        {Type::SlideFromTop, {0, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        SceneDefaultAnimation* animation = MakePanel(canvasObject, c.type);
        auto* rect = animation->GetComponent<engine::RectTransform>();
        // Places the panel at its start without playing; the Show below must then begin from that
        // same point.
        animation->HideBeforeShowing();
        EXPECT_EQ(rect->anchoredPosition(), c.hidden);
        animation->Show();
        EXPECT_EQ(animation->start(), c.hidden);
        EXPECT_EQ(animation->end().x, 0.f);
        RunFrames(30);
        // A slide that stops 1/2048 short, as the fades do, is about 0.5 units off after 1080 and
        // about 0.9 after 1920, so one unit of tolerance covers both.
        EXPECT_NEAR(rect->anchoredPosition().x, animation->end().x, 1.f);
        EXPECT_NEAR(rect->anchoredPosition().y, animation->end().y, 1.f);
    }
}

TEST_F(SlideTest, WithoutACanvasTheScreenPixelsAreUsed) {
    // With no canvas to measure, the distance is the screen width of 540.
    SceneDefaultAnimation* animation = MakePanel(nullptr, Type::SlideFromRight);
    animation->HideBeforeShowing();
    EXPECT_EQ(animation->GetComponent<engine::RectTransform>()->anchoredPosition(),
              (engine::Vec2{540, 37}));
}

TEST_F(SlideTest, ScaleAndNoneAnimations) {
    SceneDefaultAnimation* scale = MakePanel(nullptr, Type::Scale);
    scale->HideBeforeShowing();
    EXPECT_EQ(scale->transform().localScale(), (engine::Vec3{0, 0, 0}));
    scale->Show();
    RunFrames(30);
    EXPECT_NEAR(scale->transform().localScale().x, 1.f, 1e-3f);
    // Compared exactly, unlike x: depth is not left slightly short by the ease.
    EXPECT_EQ(scale->transform().localScale().z, 1.f);

    SceneDefaultAnimation* none = MakePanel(nullptr, Type::None);
    // Without an animation there is no hidden position: the panel stays where it is, and Show
    // starts no tween.
    none->HideBeforeShowing();
    EXPECT_EQ(none->GetComponent<engine::RectTransform>()->anchoredPosition(),
              (engine::Vec2{0, 37}));
    none->Show();
    EXPECT_FALSE(none->isPlaying());
}

}  // namespace
}  // namespace qm::testing
