#pragma once
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/HeadlessTest.h"

namespace qm::testing {

// A fresh headless engine with every analytics store, SDK stand-in and clock reset around each
// test. The stand-ins answer from real worker threads, so waits are in real time.
class AnalyticsTest : public engine::testing::HeadlessTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs frames (1 ms apart) until pred holds or seconds of real time passed.
    template <typename Pred>
    bool RunUntilReal(Pred pred, double seconds = 5.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Makes a FirebaseManager and runs until analytics readiness is settled.
    void StartAnalytics();
    std::string DataFile(const std::string& relative) const;
    // Today's analytics records, one JSON object per line.
    std::vector<nlohmann::json> AnalyticsRecords() const;
    static std::vector<std::string> ReadLines(const std::string& path);
    static std::string ReadText(const std::string& path);
    static void ResetAll();
};

}  // namespace qm::testing
