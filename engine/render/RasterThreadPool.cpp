/*
 * Shares numbered jobs between sleeping worker threads and the calling thread. RunJobs publishes a
 * batch under mutex_, wakes the workers and drains it as slot 0; each thread claims indices from
 * the atomic next_ until the batch runs dry, and completed_ tells the caller when to return. Only
 * one RunJobs may be in progress: a second caller would replace the batch in flight.
 */
#include "engine/render/RasterThreadPool.h"

#include <algorithm>

namespace engine {

RasterThreadPool::RasterThreadPool(int threads) {
    const int workers = std::max(threads, 1) - 1;
    workers_.reserve(static_cast<size_t>(workers));
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this, slot = i + 1] { WorkerLoop(slot); });
}

RasterThreadPool::~RasterThreadPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so that a worker cannot test the flag, miss the notify and sleep for
        // good.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void RasterThreadPool::Drain(const Batch& batch, int slot) {
    uint64_t claim = next_.load(std::memory_order_relaxed);
    for (;;) {
        const auto index = static_cast<uint32_t>(claim);
        if (claim >> 32 != batch.generation || index >= static_cast<uint32_t>(batch.count)) return;
        // With next_ at generation 3 and index 5, success claims job 5 and leaves 6; failure
        // reloads claim and repeats the checks.
        if (!next_.compare_exchange_weak(claim, claim + 1, std::memory_order_acquire, std::memory_order_relaxed))
            continue;
        batch.fn(batch.context, static_cast<int>(index), slot);
        if (completed_.fetch_add(1, std::memory_order_acq_rel) + 1 == batch.count) {
            // Taken so that the caller is either before its check or already waiting.
            std::lock_guard lock(mutex_);
            finished_.notify_one();
        }
        claim = next_.load(std::memory_order_relaxed);
    }
}

void RasterThreadPool::RunJobs(int count, JobFn fn, void* context) {
    if (count <= 0) return;
    if (workers_.empty() || count == 1) {
        for (int i = 0; i < count; ++i) fn(context, i, 0);
        return;
    }
    Batch batch;
    {
        std::lock_guard lock(mutex_);
        batch = {fn, context, count, batch_.generation + 1};
        batch_ = batch;
        // Zeroed before next_ is released, so that no finished job of the new batch is counted and
        // then wiped.
        completed_.store(0, std::memory_order_relaxed);
        next_.store(uint64_t{batch.generation} << 32, std::memory_order_release);
    }
    wake_.notify_all();
    Drain(batch, 0);
    // Only jobs already taken are waited for, never a thread that has not woken yet.
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return completed_.load(std::memory_order_acquire) == count; });
}

void RasterThreadPool::WorkerLoop(int slot) {
    uint32_t seen = 0;
    for (;;) {
        Batch batch;
        {
            std::unique_lock lock(mutex_);
            // The generation test also catches a batch published while this worker was busy.
            wake_.wait(lock, [&] { return stopping_ || batch_.generation != seen; });
            if (stopping_) return;
            batch = batch_;
            seen = batch.generation;
        }
        Drain(batch, slot);
    }
}

}  // namespace engine
