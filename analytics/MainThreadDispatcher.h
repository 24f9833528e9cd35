#pragma once
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qm {

// The one structure the services share between threads: SDK callbacks arriving on worker threads
// post their continuation here, and MainThreadPump drains it once per frame on the main thread.
// The main thread is the one that first drains (or that called MarkMainThread).
class MainThreadDispatcher {
  public:
    using Work = std::function<void()>;

    static void Post(Work work);
    // Runs the work posted so far; work posted while it runs waits for the next drain.
    static size_t Drain();
    static void MarkMainThread();
    static bool IsMainThread();
    static size_t pending();
    static void ResetForTests();
};

}  // namespace qm
