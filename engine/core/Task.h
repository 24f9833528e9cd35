#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Time;
class TaskScheduler;

// A coroutine that waits across frames. Owned by whoever holds it: a scheduler entry for a
// started task, or the awaiting parent for a nested one. Destroying it ends the coroutine.
class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;
        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Awaiting a task runs it as a child; the parent resumes when it finishes and sees its
    // exception, if any.
    struct Awaiter {
        Handle child;
        bool await_ready() { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) {
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    Awaiter operator co_await() & { return Awaiter{handle_}; }
    Awaiter operator co_await() && { return Awaiter{handle_}; }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

using TaskId = uint64_t;

// What a suspended task waits for; checked once per frame.
struct TaskWait {
    enum class Kind { None, GameTime, RealTime, Frame, Predicate } kind = Kind::None;
    double until = 0;
    int64_t frame = 0;
    std::function<bool()> predicate;
};

// Wait scaled game seconds.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Wait real seconds, unaffected by the time scale.
struct WaitRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resume on the next frame (or after n frames).
struct NextFrame {
    int frames = 1;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resume on the first frame on which the predicate holds (checked before suspending too).
// GCC 12 may destroy temporaries of a co_await expression twice: the predicate is handed to the
// running task at once, so the awaitable owns nothing, and a lambda that captures owning state
// (shared_ptr, strings) must be a named local: `auto ready = [p] {...}; co_await WaitUntil{ready};`.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> predicate);
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Runs tasks: each frame, every task whose wait is over runs to its next wait.
class TaskScheduler {
public:
    TaskScheduler(const Time& time);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the task at once up to its first wait. An owner that is destroyed ends the task.
    TaskId Start(Task task, const Object* owner = nullptr, std::string label = {});
    void Stop(TaskId id);
    void StopOwnedBy(const Object* owner);
    bool IsRunning(TaskId id) const;
    size_t Count() const;

    // Called once per frame by the world.
    void Resume();
    void Clear();

    // The task being resumed right now; used by the wait awaitables.
    static TaskScheduler* Running();
    void SetWait(std::coroutine_handle<> resumeAt, TaskWait wait);
    // Holds the predicate of the WaitUntil being awaited by the running task.
    void StagePredicate(std::function<bool()> predicate);
    bool StagedPredicateHolds();
    void WaitForStagedPredicate(std::coroutine_handle<> resumeAt);
    const Time& time() const { return time_; }

private:
    struct Entry;
    bool Ready(const Entry& e) const;
    void Step(Entry& e);
    void Compact();

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    Entry* running_ = nullptr;
    TaskId nextId_ = 1;
    int resumeDepth_ = 0;
};

}  // namespace engine
