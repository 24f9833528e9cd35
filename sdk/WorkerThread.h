#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace qm::sdk {

// One background thread running posted jobs when they fall due, the way outside SDKs answer
// from threads of their own. Destroying it drops the jobs not yet run and joins the thread,
// so no job outlives the service that posted it.
class WorkerThread {
  public:
    using Job = std::function<void()>;

    explicit WorkerThread(std::string name);
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void Post(Job job, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    const std::string& name() const { return name_; }

  private:
    void Run(std::stop_token stop);

    std::string name_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::multimap<std::chrono::steady_clock::time_point, Job> jobs_;
    std::jthread thread_;  // last: stopped and joined before the queue goes
};

}  // namespace qm::sdk
