/*
 * Queues work from different threads and runs it on the thread that calls Drain. One mutex guards
 * both the queue and the main thread's id.
 */
#include "analytics/MainThreadDispatcher.h"

#include <optional>

#include "engine/core/Log.h"

namespace qm {

namespace {
struct DispatchState {
    std::mutex mutex;
    std::vector<MainThreadDispatcher::Work> queue;
    std::optional<std::thread::id> mainThread;
};
// Made before main() so that it outlives the SDK stand-ins (made on first use), whose worker
// threads may still post while the process exits.
DispatchState gState;
DispatchState& State() { return gState; }
}  // namespace

void MainThreadDispatcher::Post(Work work) {
    std::lock_guard lock(State().mutex);
    State().queue.push_back(std::move(work));
}

size_t MainThreadDispatcher::Drain() {
    // The queue is swapped out under the lock and run after its release. Work may therefore call
    // Post itself without deadlocking; what it posts goes into the now empty queue for the next
    // drain.
    std::vector<Work> batch;
    {
        std::lock_guard lock(State().mutex);
        if (!State().mainThread) State().mainThread = std::this_thread::get_id();
        batch.swap(State().queue);
    }
    for (auto& work : batch) engine::Guarded("main-thread continuation", work);
    return batch.size();
}

void MainThreadDispatcher::MarkMainThread() {
    std::lock_guard lock(State().mutex);
    State().mainThread = std::this_thread::get_id();
}

bool MainThreadDispatcher::IsMainThread() {
    std::lock_guard lock(State().mutex);
    // Until a main thread is recorded, every calling thread gets true.
    return !State().mainThread || *State().mainThread == std::this_thread::get_id();
}

size_t MainThreadDispatcher::pending() {
    std::lock_guard lock(State().mutex);
    return State().queue.size();
}

void MainThreadDispatcher::ResetForTests() {
    std::lock_guard lock(State().mutex);
    State().queue.clear();
    State().mainThread.reset();
}

}  // namespace qm
