#include <gtest/gtest.h>

#include <new>

#include "framework/FrameworkTemplates.h"
#include "tests/framework/FrameworkFixture.h"

namespace qm::testing {
namespace {

// The screen stack across engines: each engine has its own, even when the allocator hands a
// new engine the very memory of the one that just went.
class EngineRestartTest : public FrameworkTest {
  protected:
    // Ends the fixture's engine and makes the next one in the same memory.
    void RestartEngineInPlace() {
        const engine::EngineConfig config = engine().config();
        engine::Engine* at = engine_.get();
        at->~Engine();
        new (at) engine::Engine(config);
        RegisterFrameworkTemplates(engine());
        RegisterScreen("A", {.type = SceneDefaultAnimation::AnimationType::None});
        RegisterScreen("P", {});
    }
};

TEST_F(EngineRestartTest, AnEngineAtAFreedEnginesAddressStartsAnEmptyStackAndSeesItsFirstAdd) {
    LoadAndSettle("A");
    AddAndSettle("P");
    ASSERT_EQ(Manager::stackCount(), 2);
    engine::Engine* before = &engine();

    RestartEngineInPlace();
    ASSERT_EQ(&engine(), before);
    EXPECT_EQ(Manager::Object(), nullptr) << "the old engine's manager object went with it";
    EXPECT_EQ(Manager::stackCount(), 0);
    EXPECT_EQ(Manager::TopController(), nullptr);

    ClearCalls();
    Manager::Add("P", std::string("again"));
    ASSERT_TRUE(RunUntil([] { return Manager::TopController() != nullptr; }));
    EXPECT_EQ(Manager::stackCount(), 1);
    EXPECT_EQ(Manager::TopController()->SceneName(), "P");
    EXPECT_NE(Find("P.OnActive(again)"), nullptr);
}

}  // namespace
}  // namespace qm::testing
