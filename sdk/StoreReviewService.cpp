/*
 * Simulates the two steps of a store review with delayed jobs on a worker thread. Each request
 * returns a shared operation that the caller polls, and a launch needs the finished, error-free
 * operation of an earlier request.
 */
#include "sdk/StoreReviewService.h"

namespace qm::sdk {

bool ReviewOperation::isDone() const {
    std::lock_guard lock(mutex_);
    return done_;
}

std::string ReviewOperation::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void ReviewOperation::Finish(std::string error) {
    std::lock_guard lock(mutex_);
    // Both fields change under one lock, so a poller that sees done also sees the final error.
    error_ = std::move(error);
    done_ = true;
}

StoreReviewService::StoreReviewService() : worker_("store review") {}

void StoreReviewService::Configure(Settings settings) {
    std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
}

std::shared_ptr<ReviewOperation> StoreReviewService::RequestReviewFlow() {
    auto op = std::make_shared<ReviewOperation>();
    std::lock_guard lock(mutex_);
    // The error is copied when the job is posted, so a later Configure does not alter a step
    // already under way.
    worker_.Post([op, error = settings_.requestError] { op->Finish(error); }, settings_.latency);
    return op;
}

std::shared_ptr<ReviewOperation> StoreReviewService::LaunchReviewFlow(
    const ReviewOperation& request) {
    auto op = std::make_shared<ReviewOperation>();
    // A refusal finishes at once on the calling thread, without the configured latency.
    if (!request.isDone() || !request.error().empty()) {
        op->Finish("the review flow was not granted");
        return op;
    }
    std::lock_guard lock(mutex_);
    worker_.Post(
        [this, op, error = settings_.launchError] {
            if (error.empty()) {
                std::lock_guard inner(mutex_);
                // Counted before Finish, so whoever sees the operation done also finds it in
                // reviewsShown.
                ++reviewsShown_;
            }
            op->Finish(error);
        },
        settings_.latency);
    return op;
}

int StoreReviewService::reviewsShown() const {
    std::lock_guard lock(mutex_);
    return reviewsShown_;
}

}  // namespace qm::sdk
