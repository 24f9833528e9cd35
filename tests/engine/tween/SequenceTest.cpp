/*
 * Plays sequences built from several tweens, a pause and callbacks, and checks positions and a
 * journal of callback names at chosen frames. The sequence drives its children, so their times
 * count from its own start and the runner sees a single active entry. Looping, early completion,
 * refused children and a target destroyed midway all reuse the same timeline, so frame numbers in
 * the tests refer to the one made by Build().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

// A sequence of: move x to 2 (0.5 s) with a scale to 3 joined, a 0.25 s pause, a callback,
// then move y to 4 (0.5 s). Everything linear, 1.25 s in all.
struct SequenceTest : testing::HeadlessTest {
    GameObject* go = nullptr;
    std::vector<std::string> journal;
    // Makes a new actor on each call and points go at it. The callbacks write to the fixture's
    // journal, so a second call adds to the same list unless the test clears it.
    Sequence Build() {
        go = GameObject::Create("actor");
        auto& t = go->transform();
        auto s = Sequence::Create();
        s.Append(Tween::MoveLocal(t, {2, 0, 0}, 0.5f).SetEase(EaseType::linear))
            .Join(Tween::Scale(t, 3.f, 0.5f).SetEase(EaseType::linear))
            .AppendInterval(0.25f)
            .AppendCallback([this] { journal.push_back("pause over"); })
            // Starts from wherever the first move left x: the start is read when it begins.
            .Append(Tween::MoveLocal(t, {2, 4, 0}, 0.5f).SetEase(EaseType::linear));
        // Belongs to the whole sequence: with two loops the journal gets "pause over" twice but
        // "done" once.
        s.OnComplete([this] { journal.push_back("done"); });
        return s;
    }
    Vec3 pos() const { return go->transform().localPosition(); }
};

TEST_F(SequenceTest, PlaysItsTimelineInOrder) {
    auto s = Build();
    RunFrames(15);
    // 0.25 s is half of the first move and of the joined scale, which goes from 1 to 3 and so
    // stands at 2.
    EXPECT_NEAR(pos().x, 1.f, 1e-2f);
    EXPECT_NEAR(go->transform().localScale().x, 2.f, 1e-2f);
    RunFrames(30);  // 0.75 s: in the pause
    EXPECT_EQ(pos(), Vec3(2, 0, 0));
    EXPECT_TRUE(journal.empty());
    RunFrames(15);  // 1.0 s
    EXPECT_EQ(journal, std::vector<std::string>{"pause over"});
    // The last move runs from 0.75 s to 1.25 s, so at 1.0 s y is half of 4.
    EXPECT_NEAR(pos().y, 2.f, 1e-2f);
    EXPECT_NEAR(pos().x, 2.f, 1e-4f);
    RunFrames(30);
    EXPECT_EQ(pos(), Vec3(2, 4, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"pause over", "done"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(engine().tweens().activeCount(), 0u);
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartAndYoyoComesBack) {
    auto s = Build();
    s.SetLoops(2, LoopType::Restart);
    // 75 frames are one full pass of 1.25 s. The replay has to put y back to 0 as well, though its
    // move hasn't begun again.
    RunFrames(75 + 15);  // 0.25 s into the second loop
    EXPECT_NEAR(pos().x, 1.f, 1e-2f);
    EXPECT_NEAR(pos().y, 0.f, 1e-4f);
    EXPECT_EQ(journal, std::vector<std::string>{"pause over"});
    RunFrames(80);
    EXPECT_EQ(pos(), Vec3(2, 4, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"pause over", "pause over", "done"}));

    journal.clear();
    // The first actor is finished with; Build() is about to replace the pointer to it.
    GameObject::Destroy(go);
    auto y = Build();
    y.SetLoops(2, LoopType::Yoyo);
    RunFrames(75 + 15);  // 0.25 s back from the end
    // Running backwards, 0.25 s undoes half of the last 0.5 s move, taking y from 4 to 2.
    EXPECT_NEAR(pos().y, 2.f, 1e-2f);
    RunFrames(80);
    EXPECT_EQ(pos(), Vec3(0, 0, 0));
    EXPECT_EQ(go->transform().localScale(), Vec3(1, 1, 1));
}

TEST_F(SequenceTest, InsertPlacesAtAnAbsoluteTimeAndKillCompleteFinishesEverything) {
    auto s = Build();
    float v = 0;
    // Runs from 0.25 s to 0.75 s alongside what is already there, so after 0.5 s it is half done.
    s.Insert(0.25f, Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.5f).SetEase(EaseType::linear));
    RunFrames(30);
    EXPECT_NEAR(v, 0.5f, 1e-2f);
    // Completing jumps to the end values and still runs the callbacks not yet reached, in timeline
    // order.
    s.Kill(true);
    EXPECT_EQ(pos(), Vec3(2, 4, 0));
    EXPECT_EQ(v, 1.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"pause over", "done"}));
}

TEST_F(SequenceTest, ChildrenFollowTheSequenceAndBadChildrenAreRefused) {
    auto s = Build();
    auto loose = Tween::DelayedCall(0.1f, [] {});
    s.Append(loose);
    s.Append(loose);  // already taken
    s.Append(TweenHandle{});
    // An endless child would keep the sequence from ever finishing, so it is reported and taken as
    // a single play.
    s.Append(Tween::DelayedCall(0.1f, [] {}).SetLoops(-1));
    EXPECT_TRUE(log_.Contains("endless tween plays once", LogType::Error));
    EXPECT_TRUE(log_.Contains("one sequence only", LogType::Error));
    EXPECT_TRUE(log_.Contains("no longer exists", LogType::Error));
    RunFrames(1);
    EXPECT_EQ(engine().tweens().activeCount(), 1u);  // only the sequence runs on its own
}

TEST_F(SequenceTest, DestroyedTargetInsideASequenceIsSkipped) {
    auto s = Build();
    RunFrames(10);
    GameObject::Destroy(go);
    // The tweens lose their target, but their time still passes and the callbacks after them still
    // run.
    RunFrames(100);
    EXPECT_EQ(journal, (std::vector<std::string>{"pause over", "done"}));
}

}  // namespace
}  // namespace engine
