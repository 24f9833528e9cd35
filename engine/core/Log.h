#pragma once
#include <fmt/format.h>

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

enum class LogType { Info, Warning, Error, Exception };

const char* ToString(LogType type);

// Process-wide log. Lines go to stdout as "[frame game-time] LEVEL message" and to every
// listener. Tests reset it with Log::Reset().
class Log {
public:
    using Listener = void(const std::string& message, const std::string& stackTrace, LogType type);

    static void Info(std::string_view message) { Write(LogType::Info, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Exception(const std::exception& e, std::string_view where = {});
    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    template <typename... A>
    static void Info(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A>
    static void Error(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

    static Connection AddListener(std::function<Listener> listener);
    // Supplies the "frame game-time" prefix; the engine installs one. The source runs only on
    // the thread that installs it: lines of other threads are prefixed "[thread name]".
    static void SetPrefixSource(std::function<std::string()> source);
    // Names the calling thread in the prefix of its lines ("worker" until named).
    static void SetThreadName(std::string name);
    static void SetEcho(bool toStdout);
    static void Reset();
};

// Runs fn; an exception ends only fn and is logged, never propagated.
template <typename Fn>
bool Guarded(std::string_view where, Fn&& fn) noexcept {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::Exception(e, where);
    } catch (...) {
        Log::Write(LogType::Exception, fmt::format("unknown exception in {}", where));
    }
    return false;
}

}  // namespace engine
