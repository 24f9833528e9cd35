#pragma once
#include <functional>
#include <string>

namespace qm {

// The outcome of a rewarded ad. Finished: the reward was earned. Canceled: an ad was shown
// but closed without it. Loading: the wait for a ready ad ended while one was still loading.
struct RewardResult {
    enum class Type { LoadFailed = 0, Finished = 1, Canceled = 2, Loading = 3 };

    Type type = Type::LoadFailed;
    std::string message;

    bool IsFinished() const { return type == Type::Finished; }
    bool operator==(const RewardResult&) const = default;
};

const char* ToString(RewardResult::Type type);

using RewardDelegate = std::function<void(RewardResult result)>;

}  // namespace qm
