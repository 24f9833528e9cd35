/*
 * Checks keyframe curves on their own, then an Animation component that plays clips on a small
 * parent and child pair. A clip ties curves to properties by child path; playing or enabling a
 * state gives it a time, and each frame or a direct Sample() writes the curve values to the
 * objects. Tests either step whole frames of 1/60 s or set a state's time by hand, then read the
 * position back.
 */
#include "engine/tween/Animation.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

TEST(AnimationCurveTest, LinearAndSmoothSegmentsHoldOutsideTheKeys) {
    const auto line = AnimationCurve::Linear(0, 0, 2, 10);
    const auto smooth = AnimationCurve::Smooth(0, 0, 2, 10);
    struct Case {
        float time, linear, smooth;
    };
    // The smooth column follows 3u² - 2u³ with u = time / 2. At 0.5, u is 0.25, so 0.1875 -
    // 0.03125 = 0.15625, times 10 gives 1.5625.
    const Case cases[] = {{-1, 0, 0}, {0, 0, 0}, {0.5f, 2.5f, 1.5625f}, {1, 5, 5}, {1.5f, 7.5f, 8.4375f},
                          {2, 10, 10}, {3, 10, 10}};
    for (const auto& c : cases) {
        EXPECT_NEAR(line.Evaluate(c.time), c.linear, 1e-4f) << c.time;
        EXPECT_NEAR(smooth.Evaluate(c.time), c.smooth, 1e-4f) << c.time;
    }
    // Keys get sorted and the later entry for a time wins, so {1, 4} replaces {1, 5}. Halfway from
    // there to {2, 1} is 2.5.
    AnimationCurve keyed{{1, 5}, {0, 0}, {2, 1}, {1, 4}};  // unsorted, one time twice
    ASSERT_EQ(keyed.keys().size(), 3u);
    EXPECT_FLOAT_EQ(keyed.Evaluate(1), 4);
    EXPECT_FLOAT_EQ(keyed.Evaluate(1.5f), 2.5f);
    EXPECT_EQ(AnimationCurve{}.Evaluate(1), 0.f);
}

// A clip moving x from 0 to 10 over 1 s and fading a child's CanvasGroup from 1 to 0.
struct AnimationTest : testing::HeadlessTest {
    GameObject* go = nullptr;
    GameObject* child = nullptr;
    Animation* anim = nullptr;
    // Shared, because more than one Animation may use the same clip, as the last test does.
    std::shared_ptr<AnimationClip> slide = std::make_shared<AnimationClip>("slide");
    void SetUp() override {
        // The base goes first: the objects created below need its engine.
        HeadlessTest::SetUp();
        // An empty path means the object that carries the Animation; "panel" is looked up as a
        // child by name.
        slide->AddCurve("", PropertyBinding::LocalPositionX(), AnimationCurve::Linear(0, 0, 1, 10));
        slide->AddCurve("panel", PropertyBinding::CanvasGroupAlpha(), AnimationCurve::Linear(0, 1, 1, 0));
        go = GameObject::Create("root");
        child = GameObject::Create("panel", go);
        child->AddComponent<CanvasGroup>();
        anim = go->AddComponent<Animation>();
        // Keeps the clip still until a test plays it, so frame counts start from a known time.
        anim->playAutomatically = false;
        anim->AddClip(slide);
    }
    float x() const { return go->transform().localPosition().x; }
};

TEST_F(AnimationTest, SampleAppliesTheTimeOfEnabledStates) {
    auto* s = anim->GetState("slide");
    ASSERT_NE(s, nullptr);
    // Enabling without Play() is enough for Sample(). At 0.25 s x is 2.5 and alpha 1 - 0.25 =
    // 0.75.
    s->SetEnabled(true);
    s->SetTime(0.25f);
    anim->Sample();
    EXPECT_FLOAT_EQ(x(), 2.5f);
    EXPECT_FLOAT_EQ(child->GetComponent<CanvasGroup>()->alpha(), 0.75f);
    s->SetNormalizedTime(0.5f);
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    anim->Sample();
    EXPECT_FLOAT_EQ(x(), 5.f);
    EXPECT_FLOAT_EQ((*anim)["slide"]->normalizedTime(), 0.5f);
    EXPECT_EQ((*anim)["nothing"], nullptr);
}

TEST_F(AnimationTest, OnceClipStopsOnItsLastFrameAndSpeedScalesTime) {
    ASSERT_TRUE(anim->Play("slide"));
    anim->GetState("slide")->SetSpeed(2);
    // 15 frames are 0.25 s, doubled by the speed to 0.5 s of clip time.
    RunFrames(15);
    EXPECT_NEAR(x(), 5.f, 1e-3f);
    EXPECT_TRUE(anim->IsPlaying("slide"));
    RunFrames(20);
    EXPECT_FLOAT_EQ(x(), 10.f);
    EXPECT_FALSE(anim->IsPlaying("slide"));
    // Stopping rewinds the state but leaves the object on the last frame, so time is 0 while x
    // stays 10.
    EXPECT_EQ(anim->GetState("slide")->time(), 0.f);
    engine().time().SetTimeScale(0.5f);
    anim->Play("slide");
    // The state keeps its speed of 2 across plays: 0.5 s x 0.5 x 2 = 0.5 s of clip time.
    RunFrames(30);
    EXPECT_NEAR(x(), 5.f, 1e-3f);  // game time: half speed
}

struct WrapCase {
    WrapMode mode;
    float time;
    float x;
    bool playing;
};

TEST_F(AnimationTest, WrapModesMapTimeOntoTheClip) {
    // The clip lasts 1 s. Loop keeps the remainder, so 1.25 gives 0.25 and x 2.5. PingPong turns
    // back, so 1.25 gives 0.75 and x 7.5. ClampForever and Once both hold x at 10, but only Once
    // stops playing.
    const WrapCase cases[] = {
        {WrapMode::Loop, 1.25f, 2.5f, true},     {WrapMode::Loop, 2.5f, 5.f, true},
        {WrapMode::PingPong, 1.25f, 7.5f, true}, {WrapMode::PingPong, 2.25f, 2.5f, true},
        {WrapMode::ClampForever, 3.f, 10.f, true}, {WrapMode::Once, 3.f, 10.f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // Rewinds what the previous case left running; otherwise its time would carry over into
        // this one.
        anim->Stop();
        anim->GetState("slide")->SetWrapMode(c.mode);
        anim->Play("slide");
        RunSeconds(c.time);
        EXPECT_NEAR(x(), c.x, 1e-3f);
        EXPECT_EQ(anim->IsPlaying("slide"), c.playing);
    }
}

TEST_F(AnimationTest, PlayStopsOthersAndBlendsByWeight) {
    auto lift = std::make_shared<AnimationClip>("lift");
    // A constant 20, so the blend below doesn't depend on how far this clip has run.
    lift->AddCurve("", PropertyBinding::LocalPositionX(), AnimationCurve::Linear(0, 20, 1, 20));
    lift->SetWrapMode(WrapMode::Loop);
    anim->AddClip(lift);
    anim->Play("slide");
    RunFrames(6);
    anim->Play("lift");
    EXPECT_FALSE(anim->IsPlaying("slide"));
    EXPECT_EQ(anim->GetState("slide")->time(), 0.f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(x(), 20.f);

    auto* slide = anim->GetState("slide");
    // Enabling by hand, unlike Play(), leaves the other clip running, so both now drive x. The
    // weights are 1 and 3, which gives 65 / 4 = 16.25.
    slide->SetEnabled(true);
    slide->SetTime(0.5f);
    slide->SetSpeed(0);
    anim->GetState("lift")->SetWeight(3);
    anim->Sample();
    EXPECT_FLOAT_EQ(x(), (5.f * 1 + 20.f * 3) / 4);

    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->Play("missing"));
    EXPECT_TRUE(log_.Contains("no clip named 'missing'", LogType::Error));
}

TEST_F(AnimationTest, AdditiveClipOffsetsFromTheValueAtItsStart) {
    auto bob = std::make_shared<AnimationClip>("bob");
    bob->AddCurve("", PropertyBinding::LocalPositionY(), AnimationCurve::Linear(0, 0, 1, 2));
    auto* state = anim->AddClip(bob);
    state->SetBlendMode(AnimationBlendMode::Additive);
    state->SetSpeed(0);
    // Has to come before Play(), so that 3 is the base the offset is added to. At 0.5 s the clip
    // is 1 above its start, giving 4.
    go->transform().SetLocalPosition({0, 3, 0});
    anim->Play("bob");
    state->SetTime(0.5f);
    anim->Sample();
    anim->Sample();  // applying twice does not drift
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 4.f);
}

TEST_F(AnimationTest, MissingChildIsReportedOnceAndTheRestStillPlays) {
    GameObject::Destroy(child);
    // Lets the destruction finish before the clip looks for its child.
    RunFrames(1);
    anim->Play("slide");
    RunFrames(30);
    EXPECT_NEAR(x(), 5.f, 1e-3f);
    EXPECT_EQ(log_.Messages(LogType::Error).size(), 1u);
    EXPECT_FALSE(slide->AddCurve("", PropertyBinding{"broken", nullptr, nullptr}, {}));
}

TEST_F(AnimationTest, PlaysItsDefaultClipAutomatically) {
    auto* other = GameObject::Create("auto")->AddComponent<Animation>();
    other->AddClip(slide);
    RunFrames(30);
    EXPECT_TRUE(other->IsPlaying("slide"));
    // One frame moves x by about 0.17, so the tolerance allows for playback starting a frame early
    // or late.
    EXPECT_NEAR(other->transform().localPosition().x, 5.f, 0.2f);
}

}  // namespace
}  // namespace engine
