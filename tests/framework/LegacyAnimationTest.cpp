/*
 * Checks a popup animated by engine clips: they are sped up to the scene animation's duration and
 * play on real time whatever the time scale. The fixture adds a "Legacy" scene to the base set and
 * links its SceneLegacyAnimation with a probe controller, so the journal tells when showing and
 * hiding ended.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/SceneLegacyAnimation.h"
#include "tests/framework/FrameworkFixture.h"

namespace qm::testing {
namespace {

// A popup whose panel scales in with a one-second "Show" clip and out with a "Hide" clip.
class LegacyTest : public FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine().scenes().RegisterBuilder("Legacy", [this](engine::Scene&) {
            auto* root = engine::GameObject::Create("Legacy");
            auto* controller = root->AddComponent<ProbeController>("Legacy", journal_);
            auto* canvas = engine::GameObject::Create("Canvas", root);
            canvas->AddComponent<engine::RectTransform>();
            canvas->AddComponent<engine::Canvas>();
            auto* panel = engine::GameObject::Create("Panel", canvas);
            panel->AddComponent<engine::RectTransform>();
            auto* clips = panel->AddComponent<engine::Animation>();
            clips->AddClip(Clip("Show", 0, 1), "Show");
            clips->AddClip(Clip("Hide", 1, 0), "Hide");
            auto* animation = panel->AddComponent<SceneLegacyAnimation>();
            animation->SetController(controller);
            controller->Animation = animation;
        });
    }
    // The curve's keys sit at 0 and 1, so each clip lasts one second and its playing speed is
    // simply one over the wanted duration.
    static std::shared_ptr<engine::AnimationClip> Clip(const char* name, float from, float to) {
        auto clip = std::make_shared<engine::AnimationClip>(name);
        clip->AddCurve("", engine::PropertyBinding::LocalScale(),
                       engine::AnimationCurve::Linear(0, from, 1, to));
        return clip;
    }
    // Needs the popup on top of the stack; the path starts at the controller's own object, the
    // scene root.
    engine::GameObject* Panel() {
        return Manager::TopController()->gameObject().Find("Canvas/Panel");
    }
};

TEST_F(LegacyTest, ClipsAreStretchedToTheSceneAnimationDuration) {
    LoadAndSettle("A");
    Manager::Add("Legacy");
    // One frame is enough to build the popup and stretch its clips, yet early enough to find the
    // panel in its start pose.
    RunFrames(1);
    auto* clips = Panel()->GetComponent<engine::Animation>();
    // One second squeezed into 0.283 s gives a speed of about 3.53.
    EXPECT_NEAR(clips->GetState("Show")->speed(), 1 / 0.283f, 1e-4f);
    EXPECT_NEAR(clips->GetState("Hide")->speed(), 1 / 0.283f, 1e-4f);
    // The hidden start pose is the show clip's first frame.
    EXPECT_NEAR(Panel()->transform().localScale().x, 0.f, 1e-4f);
}

TEST_F(LegacyTest, ShowAndHideRunOnRealTimeAndReportOneFrameAfterTheLastPose) {
    // The same timing must hold with game time frozen, normal and tripled.
    for (float timeScale : {0.f, 1.f, 3.f}) {
        SCOPED_TRACE(timeScale);
        engine().time().SetTimeScale(timeScale);
        LoadAndSettle("A");
        // Find returns the first match, so an OnShown left from the previous round would be
        // measured instead of this one.
        ClearCalls();
        // Taken before the request, so loading counts too: 0.283 + 0.067 gives 0.35 s, give or
        // take one frame of 0.017 s.
        const float requested = Now();
        AddAndSettle("Legacy");
        const Call* shown = Find("Legacy.OnShown");
        ASSERT_NE(shown, nullptr);
        // Load and four frames of wait (the clip's clock takes in the frame that starts it),
        // the clip, then one more frame for the end call.
        EXPECT_NEAR(shown->at - requested, 0.283f + 4.f / 60.f, 1.f / 60.f);
        EXPECT_NEAR(Panel()->transform().localScale().x, 1.f, 1e-4f);

        CloseAndSettle();
        // The popup must be told it is hidden before the screen below regains focus.
        EXPECT_EQ(Calls(), (std::vector<std::string>{"Legacy.OnActive()", "Legacy.OnShown",
                                                     "Legacy.OnHidden", "A.OnReFocus"}));
    }
}

}  // namespace
}  // namespace qm::testing
