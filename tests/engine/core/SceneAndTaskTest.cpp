/*
 * Checks scene loading and unloading, and the coroutine tasks that components own. Scene requests
 * are only queued by the call and carried out when a frame runs, so each test steps frames between
 * request and result. Tasks start at once inside StartTask, run to their first wait and are
 * resumed by later frames. They end by finishing, by an exception or with their owner, and the
 * world's task count shows whether one was left behind.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

using SceneTest = testing::HeadlessTest;

struct Marker : Component {
    explicit Marker(std::vector<std::string>& j) : j_(j) {}
    void Awake() override { j_.push_back("Awake " + gameObject().name()); }
    std::vector<std::string>& j_;
};

TEST_F(SceneTest, LoadsCompleteNextFrameInRequestOrderAndAwakeSeesWholeScene) {
    std::vector<std::string> j;
    for (std::string name : {"A", "B"})
        engine().scenes().RegisterBuilder(name, [&j, name](Scene&) {
            auto* go = GameObject::Create(name + "-root");
            go->AddComponent<Marker>(j);
            j.push_back("built " + name);
        });
    auto c = engine().scenes().sceneLoaded.Connect(
        [&](Scene& s, LoadSceneMode) { j.push_back("loaded " + s.name()); });
    engine().scenes().LoadScene("A", LoadSceneMode::Additive);
    engine().scenes().LoadScene("B", LoadSceneMode::Additive);
    EXPECT_TRUE(j.empty());
    RunFrames(1);
    // Awake waits until the builder has returned, so a component can find the other objects of its
    // scene. A is finished, its loaded event included, before B is built.
    EXPECT_EQ(j, (std::vector<std::string>{"built A", "Awake A-root", "loaded A", "built B",
                                           "Awake B-root", "loaded B"}));
}

TEST_F(SceneTest, SingleLoadReplacesScenesButPersistentObjectsSurvive) {
    engine().scenes().RegisterBuilder("One", [](Scene&) { GameObject::Create("one"); });
    engine().scenes().RegisterBuilder("Two", [](Scene&) { GameObject::Create("two"); });
    engine().scenes().LoadScene("One");
    RunFrames(1);
    auto* keeper = GameObject::Create("keeper");
    // Moves the object out of scene One into the persistent scene, which a replacing load leaves
    // alone.
    keeper->MarkPersistent();
    Ref<GameObject> one = engine().scenes().FindByName("One")->roots()[0].get();
    // Without a mode the load replaces the open scenes, unlike the additive loads above.
    engine().scenes().LoadScene("Two");
    RunFrames(1);
    EXPECT_FALSE(one);
    EXPECT_EQ(engine().scenes().FindByName("One"), nullptr);
    ASSERT_NE(engine().scenes().FindByName("Two"), nullptr);
    EXPECT_EQ(keeper->scene(), &engine().scenes().PersistentScene());
}

TEST_F(SceneTest, UnknownSceneLogsAndLoadsNothing) {
    EXPECT_FALSE(engine().scenes().LoadScene("Nowhere"));
    EXPECT_TRUE(log_.Contains("Nowhere", LogType::Error));
    // A refused name leaves no request behind for the next frame to trip over.
    EXPECT_EQ(engine().scenes().PendingCount(), 0u);
}

TEST_F(SceneTest, UnloadIsAsynchronous) {
    engine().scenes().RegisterBuilder("P", [](Scene&) { GameObject::Create("p"); });
    engine().scenes().LoadScene("P", LoadSceneMode::Additive);
    RunFrames(1);
    Scene* p = engine().scenes().FindByName("P");
    Ref<GameObject> obj = p->roots()[0].get();
    engine().scenes().UnloadSceneAsync(p->handle());
    // The request alone destroys nothing; the objects go when the next frame runs.
    EXPECT_TRUE(obj);
    RunFrames(1);
    EXPECT_FALSE(obj);
}

// Does nothing itself; it only gives the tasks an owner.
struct Host : Component {};

TEST_F(SceneTest, TaskWaitsFollowGameTimeRealTimeAndFrames) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::pair<std::string, int64_t>> j;
    // Coroutine lambdas take what they use as parameters: captures would die with the lambda.
    host->StartTask([](auto& j, const Time& t) -> Task {
        j.push_back({"start", t.frameCount()});
        co_await NextFrame{};
        j.push_back({"next", t.frameCount()});
        co_await WaitSeconds{0.5};
        j.push_back({"half", t.frameCount()});
        co_await WaitRealtime{0.1};
        j.push_back({"real", t.frameCount()});
    }(j, engine().time()));
    engine().time().SetTimeScale(1);
    // The waits need 1 + 30 + 6 = 37 frames at 1/60 s each, so 60 are enough to finish.
    RunFrames(60);
    ASSERT_EQ(j.size(), 4u);
    EXPECT_EQ(j[1].second, j[0].second + 1);
    // Half a second at 60 frames per second is 30 frames.
    EXPECT_EQ(j[2].second, j[1].second + 30);
    EXPECT_EQ(j[3].second, j[2].second + 6);
}

TEST_F(SceneTest, GameTimeWaitsStallWhenTimeIsFrozenButRealTimeWaitsDoNot) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    bool game = false, real = false;
    host->StartTask([](bool& done) -> Task { co_await WaitSeconds{0.1}; done = true; }(game));
    host->StartTask([](bool& done) -> Task { co_await WaitRealtime{0.1}; done = true; }(real));
    engine().time().SetTimeScale(0);
    // Half a second of real time, well past the 0.1 s wait, while game time stands still.
    RunFrames(30);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
}

TEST_F(SceneTest, WaitUntilResumesOnceThePredicateHolds) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    int flag = 0, done = 0;
    // The predicate owns heap state, as real ones do (a reply filled by another thread).
    host->StartTask([](int& flag, int& done) -> Task {
        // Shared ownership lets both waits below use copies of the same predicate.
        auto box = std::make_shared<int*>(&flag);
        auto ready = [box] { return **box == 1; };
        co_await WaitUntil{ready};  // waits
        ++done;
        co_await WaitUntil{ready};  // holds at once: no frame passes
        ++done;
        co_await WaitUntil{[] { return false; }};  // never holds; ends with its owner
        ++done;
    }(flag, done));
    RunFrames(3);
    EXPECT_EQ(done, 0);
    flag = 1;
    RunFrames(1);
    // One frame moves it past two waits: the first is resumed, and the second already holds and
    // does not suspend.
    EXPECT_EQ(done, 2);
    GameObject::Destroy(&host->gameObject());
    RunFrames(1);
    // The third wait can never finish, so only the owner's destruction can remove the task.
    EXPECT_EQ(world().tasks().Count(), 0u);
}

Task Child(std::vector<std::string>& j, bool fail) {
    j.push_back("child begins");
    co_await NextFrame{};
    if (fail) throw std::runtime_error("child failed");
    j.push_back("child ends");
}

TEST_F(SceneTest, NestedTasksResumeTheParentAndPropagateErrors) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> j;
    host->StartTask([](std::vector<std::string>& j) -> Task {
        co_await Child(j, false);
        j.push_back("parent after ok child");
        // The child's exception is rethrown here after its wait. The parent does not catch it, so
        // the parent ends as well and the error is logged.
        co_await Child(j, true);
        j.push_back("never");
    }(j), "parent");
    // More frames than the two child waits need, so a task that wrongly lived on would show in the
    // journal or the count.
    RunFrames(5);
    EXPECT_EQ(j, (std::vector<std::string>{"child begins", "child ends", "parent after ok child",
                                           "child begins"}));
    EXPECT_TRUE(log_.Contains("child failed", LogType::Exception));
    EXPECT_EQ(world().tasks().Count(), 0u);
}

TEST_F(SceneTest, DestroyingTheOwnerEndsItsTasks) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    int n = 0;
    host->StartTask([](int& n) -> Task {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    }(n));
    GameObject::Destroy(&host->gameObject());
    RunFrames(3);
    // One step inside StartTask, and at most one more in the frame at whose end the owner is
    // removed.
    EXPECT_LE(n, 2);
    EXPECT_EQ(world().tasks().Count(), 0u);
}

}  // namespace
}  // namespace engine
