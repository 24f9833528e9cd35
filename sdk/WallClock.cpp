/*
 * Supplies the current time and its local-time texts. Now asks a replaceable source kept behind a
 * mutex, while the formatting methods work only on the moment passed to them.
 */
#include "sdk/WallClock.h"

#include <fmt/format.h>

#include <mutex>

namespace qm::sdk {

namespace {
struct ClockState {
    std::mutex mutex;
    std::function<WallClock::TimePoint()> source;
};
ClockState& State() {
    static ClockState state;
    return state;
}
}  // namespace

WallClock::TimePoint WallClock::Now() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The source runs with the lock held, so it must not call Now or SetForTests itself.
    return s.source ? s.source() : std::chrono::system_clock::now();
}

void WallClock::SetForTests(std::function<TimePoint()> source) {
    std::lock_guard lock(State().mutex);
    State().source = std::move(source);
}

void WallClock::ResetForTests() {
    // An empty function makes Now fall back to the system clock.
    SetForTests(nullptr);
}

std::tm WallClock::Local(TimePoint t) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm out{};
    localtime_r(&seconds, &out);
    return out;
}

std::string WallClock::FormatLocal(TimePoint t, const char* format) {
    std::tm local = Local(t);
    char buffer[128];
    // strftime returns 0 when the result does not fit in the 128 bytes, which gives an empty
    // string.
    size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}

std::string WallClock::IsoLocal(TimePoint t) {
    std::tm local = Local(t);
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
    // Moments before 1970 leave a negative remainder: -250 becomes 750.
    if (ms < 0) ms += 1000;
    long offset = local.tm_gmtoff / 60;  // minutes east of UTC
    // The sign is taken before the offset is made positive: -210 minutes prints as -03:30.
    char sign = offset < 0 ? '-' : '+';
    if (offset < 0) offset = -offset;
    return fmt::format("{}.{:03}{}{:02}:{:02}", FormatLocal(t, "%Y-%m-%dT%H:%M:%S"), ms, sign,
                       offset / 60, offset % 60);
}

}  // namespace qm::sdk
