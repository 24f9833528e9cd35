#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <thread>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::recursive_mutex listenerMutex;  // listeners may log in turn
    Event<const std::string&, const std::string&, LogType> listeners;
    std::function<std::string()> prefix;
    std::thread::id prefixThread;  // the only thread the prefix source may run on
    bool echo = true;
};
LogState& State() {
    static LogState state;
    return state;
}
thread_local std::string t_threadName;

// Called under the state's lock.
std::string Prefix(LogState& s) {
    if (!s.prefix) return "[0 0.000]";
    // The source reads the frame clock its own thread advances; another thread reading it
    // meanwhile would race, so lines from elsewhere say which thread wrote them instead.
    if (std::this_thread::get_id() == s.prefixThread) return s.prefix();
    return "[" + (t_threadName.empty() ? std::string("worker") : t_threadName) + "]";
}
}  // namespace

const char* ToString(LogType type) {
    switch (type) {
        case LogType::Info: return "INFO";
        case LogType::Warning: return "WARNING";
        case LogType::Error: return "ERROR";
        case LogType::Exception: return "EXCEPTION";
    }
    return "INFO";
}

void ReportListenerException() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(e, "event listener");
    } catch (...) {
        Log::Write(LogType::Exception, "unknown exception in event listener");
    }
}

void Log::Exception(const std::exception& e, std::string_view where) {
    std::string msg = where.empty() ? std::string(e.what()) : fmt::format("{}: {}", where, e.what());
    Write(LogType::Exception, msg, where);
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    auto& s = State();
    std::string msg(message), trace(stackTrace);
    {
        std::lock_guard lock(s.mutex);
        if (s.echo) {
            std::string prefix = Prefix(s);
            std::fprintf(stdout, "%s %s %s\n", prefix.c_str(), ToString(type), msg.c_str());
            std::fflush(stdout);
        }
    }
    // Listeners run outside the lock so that they may log themselves.
    // A line logged from inside a listener is not fed back to the listeners: a throwing or
    // logging listener would otherwise recurse without end.
    thread_local bool inListeners = false;
    if (inListeners) return;
    std::lock_guard listenerLock(s.listenerMutex);
    inListeners = true;
    s.listeners.Invoke(msg, trace, type);
    inListeners = false;
}

Connection Log::AddListener(std::function<Listener> listener) {
    std::lock_guard lock(State().listenerMutex);
    return State().listeners.Connect(std::move(listener));
}

void Log::SetPrefixSource(std::function<std::string()> source) {
    std::lock_guard lock(State().mutex);
    State().prefix = std::move(source);
    State().prefixThread = std::this_thread::get_id();
}

void Log::SetThreadName(std::string name) { t_threadName = std::move(name); }

void Log::SetEcho(bool toStdout) {
    std::lock_guard lock(State().mutex);
    State().echo = toStdout;
}

void Log::Reset() {
    auto& s = State();
    {
        std::lock_guard listenerLock(s.listenerMutex);
        s.listeners.Clear();
    }
    std::lock_guard lock(s.mutex);
    s.prefix = nullptr;
    s.echo = true;
}

}  // namespace engine
