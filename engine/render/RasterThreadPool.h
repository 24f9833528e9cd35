#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few persistent threads that share out numbered jobs with the calling thread. Run hands
// out jobs 0..count-1 one at a time and returns when all are done; nothing is allocated per
// run. Jobs must not throw. The threads are joined when the pool goes.
class RasterThreadPool {
public:
    // threads counts the caller too: a pool of 1 runs everything on the calling thread.
    explicit RasterThreadPool(int threads);
    ~RasterThreadPool();
    RasterThreadPool(const RasterThreadPool&) = delete;
    RasterThreadPool& operator=(const RasterThreadPool&) = delete;

    int threadCount() const { return static_cast<int>(workers_.size()) + 1; }

    // Calls job(index, slot) for every index; slot (0..threadCount-1) names the thread, so
    // that each can keep its own scratch memory. Slot 0 is the caller.
    template <class Job>
    void Run(int count, Job& job) {
        RunJobs(count, [](void* context, int index, int slot) { (*static_cast<Job*>(context))(index, slot); }, &job);
    }

private:
    using JobFn = void (*)(void* context, int index, int slot);
    struct Batch {
        JobFn fn = nullptr;
        void* context = nullptr;
        int count = 0;
        uint32_t generation = 0;
    };

    void RunJobs(int count, JobFn fn, void* context);
    void WorkerLoop(int slot);
    // Runs jobs of this batch until none is left.
    void Drain(const Batch& batch, int slot);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
    Batch batch_;  // under mutex_
    // The batch's generation in the high half and the next job in the low half: a thread that
    // wakes late cannot take a job of a newer batch with the old one's function.
    std::atomic<uint64_t> next_{0};
    std::atomic<int> completed_{0};
};

}  // namespace engine
