/*
 * Runs coroutine tasks cooperatively, each until its next wait. Step publishes the current
 * scheduler and entry and resumes the coroutine; an awaited wait finds the scheduler through
 * t_running and stores its condition and resume point in that entry. Resume later checks each
 * stored condition and steps the tasks that are ready. Finished or stopped entries are only
 * flagged at first and are erased once no coroutine is being resumed.
 */
#include "engine/core/Task.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
thread_local TaskScheduler* t_running = nullptr;

TaskScheduler& RunningScheduler() {
    TaskScheduler* s = TaskScheduler::Running();
    if (!s) throw std::logic_error("a task waited outside a task scheduler");
    return *s;
}
}  // namespace

struct TaskScheduler::Entry {
    TaskId id = 0;
    Task root;
    // The coroutine that made the last wait, which may be a nested task rather than root.
    std::coroutine_handle<> resumeAt;
    TaskWait wait;
    // Tells a task without an owner from one whose owner was destroyed: the weak handle reads null
    // in both cases.
    bool hasOwner = false;
    Ref<Object> owner;
    // Used only for comparing addresses, never dereferenced.
    const Object* ownerKey = nullptr;
    std::string label;
    bool finished = false;
    std::function<bool()> staged;  // predicate of a WaitUntil being awaited
};

// Returning the awaiting coroutine's handle resumes it directly, without deepening the call stack.
// A root task has no continuation, so the no-op handle returns control to Step.
std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (auto c = h.promise().continuation) return c;
    return std::noop_coroutine();
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
    auto& s = RunningScheduler();
    TaskWait w;
    w.kind = TaskWait::Kind::GameTime;
    w.until = static_cast<double>(s.time().time()) + seconds;
    s.SetWait(h, std::move(w));
}

void WaitRealtime::await_suspend(std::coroutine_handle<> h) const {
    auto& s = RunningScheduler();
    TaskWait w;
    w.kind = TaskWait::Kind::RealTime;
    w.until = s.time().realtimeSinceStartupAsDouble() + seconds;
    s.SetWait(h, std::move(w));
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    auto& s = RunningScheduler();
    TaskWait w;
    w.kind = TaskWait::Kind::Frame;
    // Waits at least one frame: with frames 0 at frame 10, the task is due at frame 11.
    w.frame = s.time().frameCount() + std::max(1, frames);
    s.SetWait(h, std::move(w));
}

// The predicate is parked in the running entry, not in this awaiter. await_ready tests it once,
// and only if it is false does await_suspend move it into the stored wait.
WaitUntil::WaitUntil(std::function<bool()> predicate) {
    RunningScheduler().StagePredicate(std::move(predicate));
}

bool WaitUntil::await_ready() const { return RunningScheduler().StagedPredicateHolds(); }

void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
    RunningScheduler().WaitForStagedPredicate(h);
}

TaskScheduler::TaskScheduler(const Time& time) : time_(time) {}
TaskScheduler::~TaskScheduler() { Clear(); }

TaskScheduler* TaskScheduler::Running() { return t_running; }

void TaskScheduler::SetWait(std::coroutine_handle<> resumeAt, TaskWait wait) {
    if (!running_) throw std::logic_error("SetWait outside a running task");
    running_->resumeAt = resumeAt;
    running_->wait = std::move(wait);
}

void TaskScheduler::StagePredicate(std::function<bool()> predicate) {
    if (!running_) throw std::logic_error("WaitUntil outside a running task");
    running_->staged = std::move(predicate);
}

bool TaskScheduler::StagedPredicateHolds() {
    if (!running_) throw std::logic_error("WaitUntil outside a running task");
    // An empty predicate counts as true, so such a wait does not suspend.
    bool holds = !running_->staged || running_->staged();
    if (holds) running_->staged = nullptr;
    return holds;
}

void TaskScheduler::WaitForStagedPredicate(std::coroutine_handle<> resumeAt) {
    TaskWait w;
    w.kind = TaskWait::Kind::Predicate;
    w.predicate = std::move(running_->staged);
    // A moved-from std::function has an unspecified value, so the slot is cleared explicitly.
    running_->staged = nullptr;
    SetWait(resumeAt, std::move(w));
}

// Runs the task up to its first wait before returning, so a short task may already be finished
// when the caller gets its id. An invalid task gives 0.
TaskId TaskScheduler::Start(Task task, const Object* owner, std::string label) {
    if (!task.Valid()) return 0;
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->resumeAt = task.handle();
    e->root = std::move(task);
    e->hasOwner = owner != nullptr;
    e->owner = const_cast<Object*>(owner);
    e->ownerKey = owner;
    e->label = std::move(label);
    // The entry lives on the heap, so this pointer stays good when the task starts others and
    // entries_ reallocates.
    Entry* raw = e.get();
    TaskId id = e->id;
    entries_.push_back(std::move(e));
    Step(*raw);
    if (resumeDepth_ == 0) Compact();
    return id;
}

void TaskScheduler::Step(Entry& e) {
    if (e.finished) return;
    // Saved and restored because a task may start another one, which nests Step calls.
    Entry* prevEntry = running_;
    TaskScheduler* prevSched = t_running;
    running_ = &e;
    t_running = this;
    ++resumeDepth_;
    // Cleared so that an old condition does not linger: a coroutine that suspends without setting
    // a wait is ready at the next Resume.
    e.wait = {};
    auto at = e.resumeAt;
    at.resume();
    --resumeDepth_;
    running_ = prevEntry;
    t_running = prevSched;
    if (e.root.Done()) {
        e.finished = true;
        if (auto err = e.root.handle().promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                Log::Exception(ex, e.label.empty() ? "task" : e.label);
            } catch (...) {
                Log::Write(LogType::Exception, "unknown exception in task");
            }
        }
    }
}

bool TaskScheduler::Ready(const Entry& e) const {
    switch (e.wait.kind) {
        case TaskWait::Kind::None: return true;
        // The small tolerance absorbs rounding: a deadline of 2.0 is met from 1.9999999 on.
        case TaskWait::Kind::GameTime: return time_.time() >= e.wait.until - 1e-7;
        case TaskWait::Kind::RealTime: return time_.realtimeSinceStartupAsDouble() >= e.wait.until - 1e-9;
        case TaskWait::Kind::Frame: return time_.frameCount() >= e.wait.frame;
        case TaskWait::Kind::Predicate: {
            bool ok = false;
            // A predicate that throws is logged and counts as not yet true, so the task keeps
            // waiting and asks again.
            Guarded("task wait predicate", [&] { ok = e.wait.predicate(); });
            return ok;
        }
    }
    return true;
}

void TaskScheduler::Resume() {
    // The count is fixed up front. If one of three tasks starts a fourth, Start has already run it
    // to its first wait, and this pass leaves it alone.
    size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (e->finished) continue;
        // A task whose owner is gone ends here without being resumed again.
        if (e->hasOwner && !e->owner) {
            e->finished = true;
            continue;
        }
        if (Ready(*e)) Step(*e);
    }
    Compact();
}

void TaskScheduler::Compact() {
    // Running coroutine frames must not be destroyed from inside themselves.
    if (resumeDepth_ > 0) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->finished; });
}

// A task that stops itself still runs on to its next wait; the flag then keeps it from being
// resumed.
void TaskScheduler::Stop(TaskId id) {
    for (auto& e : entries_)
        if (e->id == id) e->finished = true;
    Compact();
}

void TaskScheduler::StopOwnedBy(const Object* owner) {
    // Without the hasOwner test, a null owner would match every ownerless task.
    for (auto& e : entries_)
        if (e->ownerKey == owner && e->hasOwner) e->finished = true;
    Compact();
}

bool TaskScheduler::IsRunning(TaskId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->id == id && !e->finished; });
}

size_t TaskScheduler::Count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; });
}

void TaskScheduler::Clear() {
    for (auto& e : entries_) e->finished = true;
    // Called from inside a task, this leaves the flagged entries for a later Compact.
    if (resumeDepth_ == 0) entries_.clear();
}

}  // namespace engine
