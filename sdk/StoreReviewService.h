#pragma once
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/WorkerThread.h"

namespace qm::sdk {

// An asynchronous store-review step, finished by the SDK's worker thread and polled by a task
// on the main thread (the way the real review API is awaited from a coroutine).
class ReviewOperation {
  public:
    bool isDone() const;
    // Empty when the step succeeded; read it once isDone.
    std::string error() const;
    void Finish(std::string error);

  private:
    mutable std::mutex mutex_;
    bool done_ = false;
    std::string error_;
};

// Stand-in for the store's in-app review: requesting the review flow and launching the dialog
// can each succeed or fail, as the settings say. Launches that succeeded are counted.
class StoreReviewService {
  public:
    struct Settings {
        std::chrono::milliseconds latency{30};
        std::string requestError;  // non-empty: RequestReviewFlow fails with it
        std::string launchError;   // non-empty: LaunchReviewFlow fails with it
    };

    StoreReviewService();
    void Configure(Settings settings);

    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    // Shows the review dialog; needs a successful request first.
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewOperation& request);
    int reviewsShown() const;

  private:
    mutable std::mutex mutex_;
    Settings settings_;
    int reviewsShown_ = 0;
    WorkerThread worker_;  // last: joined before the rest goes
};

}  // namespace qm::sdk
