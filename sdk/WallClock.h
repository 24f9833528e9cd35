#pragma once
#include <chrono>
#include <ctime>
#include <functional>
#include <string>

namespace qm::sdk {

// The wall clock the services date their files by. Tests replace it to cross midnight.
class WallClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    static void SetForTests(std::function<TimePoint()> source);
    static void ResetForTests();

    // Local broken-down time of a moment.
    static std::tm Local(TimePoint t);
    // ISO-8601 local time with milliseconds and the UTC offset: 2026-12-22T23:48:45.120+01:00.
    static std::string IsoLocal(TimePoint t);
    // strftime of the local time (e.g. "%Y-%m-%d").
    static std::string FormatLocal(TimePoint t, const char* format);
};

}  // namespace qm::sdk
