/*
 * Converts between local wall-clock seconds and a fixed-width text with the chrono calendar types.
 * Parse() and Now() both break their input into parts and hand them to From(), which does the
 * range checks for both. Only Now() consults the system's time zone.
 */
#include "data/LocalDateTime.h"

#include <fmt/format.h>

#include <ctime>

namespace qm {

using namespace std::chrono;

std::string LocalDateTime::Format(TimePoint t) {
    // floor rounds towards the earlier day, so the time of day is not negative even before 1970:
    // one second before the epoch gives 12/31/1969 and 23:59:59.
    const local_days day = floor<days>(t);
    const year_month_day date{day};
    const hh_mm_ss time{t - day};
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()), static_cast<int>(date.year()), time.hours().count(),
                       time.minutes().count(), time.seconds().count());
}

std::optional<LocalDateTime::TimePoint> LocalDateTime::From(int year, unsigned month, unsigned day, int hour,
                                                            int minute, int second) {
    const year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    // date.ok() knows month lengths and leap years: 02/29/2028 passes, 02/29/2026 does not.
    if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return local_days{date} + hours{hour} + minutes{minute} + seconds{second};
}

std::optional<LocalDateTime::TimePoint> LocalDateTime::Parse(std::string_view text) {
    // MM/dd/yyyy HH:mm:ss
    static constexpr std::string_view kShape = "00/00/0000 00:00:00";
    if (text.size() != kShape.size()) return std::nullopt;
    for (size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A '0' in the shape stands for any digit; the other characters must match exactly. Once
        // the loop ends, number() can subtract '0' without further checks.
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    auto number = [text](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    // The offsets follow the shape: in "12/19/2026 08:05:00" the month starts at 0, the day at 3,
    // the year at 6 and the hour at 11.
    return From(number(6, 4), static_cast<unsigned>(number(0, 2)), static_cast<unsigned>(number(3, 2)),
                number(11, 2), number(14, 2), number(17, 2));
}

LocalDateTime::TimePoint LocalDateTime::Now() {
    const std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026.
    auto t = From(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday),
                  local.tm_hour, local.tm_min, std::min(local.tm_sec, 59));  // a leap second reads as :59
    return t.value_or(TimePoint{});
}

LocalDateTime::TimePoint LocalDateTime::StartOfDay(TimePoint t) { return floor<days>(t); }

}  // namespace qm
