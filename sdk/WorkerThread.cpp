/*
 * Runs posted jobs one at a time on a background thread, in order of due time. Post adds to a map
 * sorted by that time and wakes the loop, which sleeps until the earliest job is due or a stop is
 * requested.
 */
#include "sdk/WorkerThread.h"

#include "engine/core/Log.h"

namespace qm::sdk {

WorkerThread::WorkerThread(std::string name)
    : name_(std::move(name)), thread_([this](std::stop_token stop) { Run(stop); }) {}

WorkerThread::~WorkerThread() {
    // Only asks for the stop; the join happens when thread_ is destroyed, after a job already
    // running has ended.
    thread_.request_stop();
    wake_.notify_all();
}

void WorkerThread::Post(Job job, std::chrono::milliseconds delay) {
    {
        std::lock_guard lock(mutex_);
        // Jobs with equal due times keep their posting order in the multimap.
        jobs_.emplace(std::chrono::steady_clock::now() + delay, std::move(job));
    }
    wake_.notify_all();
}

void WorkerThread::Run(std::stop_token stop) {
    engine::Log::SetThreadName(name_);
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (jobs_.empty()) {
            wake_.wait(lock, stop, [this] { return !jobs_.empty(); });
            continue;
        }
        auto due = jobs_.begin()->first;
        if (std::chrono::steady_clock::now() < due) {
            // Wakes early when a job with a nearer due time arrives, and the loop then starts
            // again with that one.
            wake_.wait_until(lock, stop, due,
                             [this, due] { return !jobs_.empty() && jobs_.begin()->first < due; });
            continue;
        }
        Job job = std::move(jobs_.begin()->second);
        jobs_.erase(jobs_.begin());
        // Jobs run unlocked, so a job may itself call Post.
        lock.unlock();
        // A failing job must not take the thread (and with it the service) down.
        engine::Guarded(name_, job);
        lock.lock();
    }
}

}  // namespace qm::sdk
