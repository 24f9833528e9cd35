/*
 * Checks when component hooks run, how activity and destruction pass down the object tree, and
 * what happens to tasks and handles on the way. Spy components append each hook to a journal owned
 * by the fixture, and the tests compare it between RunFrames calls. Awake and OnEnable come at
 * once on an active object, while Start and the updates wait for a frame. Destroy takes effect at
 * a frame's end, whereas DestroyNow acts inside the call.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

// Records which hook ran, in order, into a shared journal.
struct Spy : Component {
    explicit Spy(std::vector<std::string>& journal, std::string tag = "spy")
        : journal_(journal), tag_(std::move(tag)) {}
    void Awake() override { journal_.push_back(tag_ + ".Awake"); }
    void OnEnable() override { journal_.push_back(tag_ + ".OnEnable"); }
    void Start() override { journal_.push_back(tag_ + ".Start"); }
    void Update() override { journal_.push_back(tag_ + ".Update"); }
    void LateUpdate() override { journal_.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { journal_.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { journal_.push_back(tag_ + ".OnDestroy"); }
    std::vector<std::string>& journal_;
    std::string tag_;
};

// The journal outlives the engine, whose teardown still runs the spies' hooks.
struct LifecycleTest : testing::HeadlessTest {
    std::vector<std::string> j;
};

TEST_F(LifecycleTest, HooksRunInEngineOrderAndDestroyIsDeferred) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Spy>(j);
    EXPECT_EQ(j, (std::vector<std::string>{"spy.Awake", "spy.OnEnable"}));
    RunFrames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"spy.Awake", "spy.OnEnable", "spy.Start", "spy.Update",
                                           "spy.LateUpdate"}));
    j.clear();
    Ref<GameObject> ref(go);
    GameObject::Destroy(go);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    RunFrames(1);
    EXPECT_FALSE(ref);
    // A destroyed object still gets its updates in the frame that removes it, and is disabled
    // before OnDestroy.
    EXPECT_EQ(j, (std::vector<std::string>{"spy.Update", "spy.LateUpdate", "spy.OnDisable", "spy.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivationAndStopTheirTasks) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent);
    // Deactivated before the spy is added, so that even Awake is held back; the child is inactive
    // only through its parent.
    parent->SetActive(false);
    auto* spy = child->AddComponent<Spy>(j);
    RunFrames(2);
    EXPECT_TRUE(j.empty());
    parent->SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"spy.Awake", "spy.OnEnable"}));

    int ticks = 0;
    spy->StartTask([](int& t) -> Task {
        for (;;) {
            ++t;
            co_await NextFrame{};
        }
    }(ticks));
    RunFrames(3);
    // StartTask runs the body up to its first wait, which is one tick, and each of the three
    // frames adds another.
    EXPECT_EQ(ticks, 4);
    parent->SetActive(false);
    RunFrames(3);
    EXPECT_EQ(ticks, 4);
    // Deactivating the parent removes the child's task altogether instead of leaving it suspended.
    EXPECT_EQ(world().tasks().Count(), 0u);
}

TEST_F(LifecycleTest, AnExceptionEndsOnlyItsOwnHook) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    auto* go = GameObject::Create("a");
    go->AddComponent<Thrower>();
    // Added to the same object after the thrower, so its Update shows that the exception did not
    // cut the pass short.
    go->AddComponent<Spy>(j);
    RunFrames(1);
    EXPECT_TRUE(log_.Contains("boom", LogType::Exception));
    EXPECT_NE(std::find(j.begin(), j.end(), "spy.Update"), j.end());
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPositionAndRejectsCycles) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    a->transform().SetLocalPosition({10, 0, 0});
    a->transform().SetLocalScale({2, 2, 1});
    b->transform().SetLocalPosition({14, 4, 0});
    // The local position is recomputed to keep b in place: (14 - 10) / 2 = 2 and (4 - 0) / 2 = 2.
    b->SetParent(a);
    EXPECT_FLOAT_EQ(b->transform().localPosition().x, 2);
    EXPECT_FLOAT_EQ(b->transform().localPosition().y, 2);
    EXPECT_FLOAT_EQ(b->transform().position().x, 14);
    // Would close a loop, as b already hangs under a. The call is refused with an error and both
    // parents stay as they were.
    a->SetParent(b);
    EXPECT_TRUE(log_.Contains("descendant", LogType::Error));
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(a->Find("b"), b);
}

TEST_F(LifecycleTest, HandlesOfChildrenAndComponentsGoNullWithTheParent) {
    auto* root = GameObject::Create("root");
    auto* kid = GameObject::Create("kid", root);
    Ref<Spy> spy = kid->AddComponent<Spy>(j);
    Ref<GameObject> kidRef = kid;
    // Destroys the whole subtree without a frame passing, so the handles must already be null on
    // the next line.
    world().DestroyNow(root);
    EXPECT_FALSE(spy);
    EXPECT_FALSE(kidRef);
    EXPECT_NE(std::find(j.begin(), j.end(), "spy.OnDestroy"), j.end());
}

}  // namespace
}  // namespace engine
