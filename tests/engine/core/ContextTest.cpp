/*
 * Checks the per-type store that keeps at most one value of each type, and the engine's own use of
 * it. Get creates on demand while Find only looks, so the order of these calls matters in each
 * test. Destructors write to a journal through a global pointer, which shows the teardown order.
 * The last test makes two engines in the same storage to prove that state follows the engine's
 * lifetime and not its address.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Context.h"
#include "tests/support/LogicOnlyConfig.h"

namespace engine {
namespace {

struct Counter {
    int value = 0;
};

// Writes its name into a journal when it goes; the second kind asks the context for a
// value while it goes, as a store whose teardown touches another store does.
std::vector<std::string>* g_journal = nullptr;
struct First {
    ~First() { g_journal->push_back("First"); }
};
struct Second {
    Context* context = nullptr;
    ~Second() {
        g_journal->push_back("Second");
        if (context) context->Get<Counter>().value = 7;
    }
};

class ContextTest : public ::testing::Test {
protected:
    // The destructors of First and Second use the pointer without a null check, so it must be set
    // before one of them runs. The contexts and engines are locals of the test bodies and are gone
    // before TearDown clears it.
    void SetUp() override { g_journal = &journal_; }
    void TearDown() override { g_journal = nullptr; }
    std::vector<std::string> journal_;
};

TEST_F(ContextTest, GetMakesOneValuePerTypeAndFindNeverMakesOne) {
    Context context;
    EXPECT_EQ(context.Find<Counter>(), nullptr);
    context.Get<Counter>().value = 3;
    EXPECT_EQ(context.Get<Counter>().value, 3);
    ASSERT_NE(context.Find<Counter>(), nullptr);
    EXPECT_EQ(context.Find<Counter>(), &context.Get<Counter>());
    EXPECT_EQ(context.Find<First>(), nullptr);

    context.Erase<Counter>();
    EXPECT_EQ(context.Find<Counter>(), nullptr);
    // Get after Erase builds a fresh value, so the 3 stored earlier is gone.
    EXPECT_EQ(context.Get<Counter>().value, 0);
    context.Erase<First>();  // nothing made: nothing happens
}

TEST_F(ContextTest, ClearDestroysNewestFirstAndAlsoWhatIsMadeWhileClearing) {
    {
        Context context;
        context.Get<First>();
        context.Get<Second>().context = &context;
        // Second goes first and creates a Counter while Clear is running. Clear has to pick up
        // that late value too, not just those present when it began.
        context.Clear();
        EXPECT_EQ(journal_, (std::vector<std::string>{"Second", "First"}));
        EXPECT_TRUE(context.empty()) << "the counter made by Second's destructor went too";
    }
    journal_.clear();
    {
        Context context;
        context.Get<Second>();
        context.Get<First>();
    }
    EXPECT_EQ(journal_, (std::vector<std::string>{"First", "Second"})) << "the destructor clears too";
}

TEST_F(ContextTest, AnEngineMadeAtAFreedEnginesAddressStartsWithAnEmptyContext) {
    testing::TempDir dir;
    const EngineConfig config = testing::LogicOnlyConfig(dir);
    std::optional<Engine> engine;
    engine.emplace(config);
    const Engine* firstAt = &*engine;
    engine->context<Counter>().value = 5;
    engine->context<First>();
    engine.reset();
    EXPECT_EQ(journal_, (std::vector<std::string>{"First"})) << "the engine's state goes with it";

    engine.emplace(config);
    // The optional builds in place, so both engines share an address. The assertion guards that
    // premise, without which the checks below would prove nothing.
    ASSERT_EQ(&*engine, firstAt);
    // Asked before context<Counter>(), which would create the value.
    EXPECT_EQ(Engine::CurrentContextOrNull<Counter>(), nullptr);
    EXPECT_EQ(engine->context<Counter>().value, 0);
    Engine::ResetCurrentContext<Counter>();
    EXPECT_EQ(Engine::CurrentContextOrNull<Counter>(), nullptr);
}

}  // namespace
}  // namespace engine
