/*
 * Checks how events behave when listeners throw, connect or disconnect in the middle of a fire,
 * and how the log treats its own throwing listener. Connections are kept in locals so that the
 * tests decide when a listener leaves.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

using EventTest = testing::HeadlessTest;

TEST_F(EventTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    Event<int> e;
    std::vector<int> seen;
    auto a = e.Connect([&](int v) { seen.push_back(v); });
    auto b = e.Connect([](int) { throw std::runtime_error("listener broke"); });
    auto c = e.Connect([&](int v) { seen.push_back(v * 10); });
    e.Invoke(4);
    EXPECT_EQ(seen, (std::vector<int>{4, 40}));
    EXPECT_TRUE(log_.Contains("listener broke", LogType::Exception));
}

TEST_F(EventTest, ListenersAddedOrRemovedDuringAFireApplyNextTime) {
    Event<> e;
    int first = 0, late = 0;
    Connection lateConn;
    Connection self;
    // Declared before the assignment so that the lambda can disconnect itself by reference. It
    // runs once and leaves one late listener behind, which first hears the second Invoke.
    self = e.Connect([&] {
        ++first;
        self.Disconnect();
        lateConn = e.Connect([&] { ++late; });
    });
    e.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 0);
    e.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 1);
    ScopedConnection scoped = e.Connect([&] { ++late; });
    { ScopedConnection gone = std::move(scoped); }
    e.Invoke();
    // Only lateConn's listener adds to the 1; the scoped one was disconnected when its new holder
    // left the block.
    EXPECT_EQ(late, 2);
}

TEST_F(EventTest, AListenerThatThrowsWhileLoggingDoesNotRecurse) {
    int calls = 0;
    // Reporting this exception through the log would call the listener again, without end if
    // nothing stopped it.
    auto c = Log::AddListener([&](const std::string&, const std::string&, LogType) {
        ++calls;
        throw std::runtime_error("listener of the log broke");
    });
    Log::Info("hello");
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
