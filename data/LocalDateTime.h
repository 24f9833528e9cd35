#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// Local wall-clock date-times as the progress record writes them: "MM/dd/yyyy HH:mm:ss",
// 24-hour, no zone (for example "12/19/2026 00:00:00").
class LocalDateTime {
public:
    using TimePoint = std::chrono::local_seconds;

    static std::string Format(TimePoint t);
    // Nothing for any text that is not exactly that form with a real date and time.
    static std::optional<TimePoint> Parse(std::string_view text);
    // The system's local time now.
    static TimePoint Now();
    // 00:00 of the same day.
    static TimePoint StartOfDay(TimePoint t);
    // A date-time from its parts (tests, fixtures); nothing for an invalid date.
    static std::optional<TimePoint> From(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                                         int second = 0);
};

}  // namespace qm
