#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/LiveInstance.h"
#include "engine/core/Random.h"

namespace engine {
class Object;
class Time;
class TweenCore;

// Runs every live tween and sequence once per frame, after tasks. Tweens whose target was
// destroyed end quietly. The newest runner is the current one (one per engine).
class TweenRunner {
public:
    explicit TweenRunner(Time& time);
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    static TweenRunner* Current();

    void Update();
    void Add(std::shared_ptr<TweenCore> tween);

    // Each returns how many tweens it stopped; complete = jump to the end and run callbacks.
    int KillById(std::string_view id, bool complete = false);
    int KillTarget(const Object* target, bool complete = false);
    int KillAll(bool complete = false);

    // Tweens that are playing or waiting (sequence children count as part of their sequence).
    size_t activeCount() const;
    // Seeds for tweens that need randomness, reproducible per runner.
    uint32_t NextSeed() { return static_cast<uint32_t>(random_.Next()); }

private:
    template <typename Pred>
    int KillWhere(Pred pred, bool complete);
    void MergeAdded();

    Time& time_;
    std::vector<std::shared_ptr<TweenCore>> tweens_;
    std::vector<std::shared_ptr<TweenCore>> added_;
    Random random_{12345u};
    LiveInstance<TweenRunner> live_{this};
};

}  // namespace engine
