/*
 * Checks the prefixes of log lines from different threads and the log capture under concurrent
 * use. Only the engine's thread prints frame count and time; others print their name, or "worker"
 * if they set none. Output is compared as text caught from stdout.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

using LogTest = testing::HeadlessTest;

// Lines as they reach stdout, prefixes included.
template <typename Fn>
std::string Echoed(Fn&& fn) {
    Log::SetEcho(true);
    ::testing::internal::CaptureStdout();
    // Threads started in here must be joined before it returns, or their lines could miss the
    // capture.
    fn();
    std::string out = ::testing::internal::GetCapturedStdout();
    Log::SetEcho(false);
    return out;
}

TEST_F(LogTest, OnlyTheEngineThreadStampsLinesWithTheFrameClock) {
    RunFrames(3);
    // Built beforehand, which works because no frame runs until the lines are logged.
    const std::string stamp = fmt::format("[{} {:.3f}]", engine().time().frameCount(), engine().time().time());
    const std::string out = Echoed([] {
        Log::Info("from the main thread");
        // Reading the clock here would race the main thread advancing it.
        std::thread([] { Log::Info("from a plain thread"); }).join();
        std::thread([] {
            Log::SetThreadName("messaging sdk");
            Log::Warning("from a named worker");
        }).join();
    });
    EXPECT_NE(out.find(stamp + " INFO from the main thread\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[worker] INFO from a plain thread\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[messaging sdk] WARNING from a named worker\n"), std::string::npos) << out;
}

TEST_F(LogTest, CaptureCanBeReadWhileAWorkerLogs) {
    constexpr int kLines = 2000;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < kLines; ++i) Log::Info("worker line {}", i);
        // Set after the last line is logged, so the reading loop overlaps the whole run of writes.
        done = true;
    });
    // Every read while the worker appends: the capture's vector grows under the readers' feet.
    size_t seen = 0;
    while (!done) {
        seen = std::max(seen, log_.lines().size());
        // The results are dropped here and below: what matters is that reading during an append
        // does no harm.
        log_.Contains("worker line 1999");
        log_.Messages();
    }
    worker.join();
    EXPECT_LE(seen, static_cast<size_t>(kLines));
    // Exact only after the join, and only if nothing else logs during the test.
    EXPECT_EQ(log_.Messages().size(), static_cast<size_t>(kLines));
    EXPECT_TRUE(log_.Contains("worker line 1999", LogType::Info));
}

}  // namespace
}  // namespace engine
