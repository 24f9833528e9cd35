#pragma once
#include <functional>
#include <memory>

#include "engine/tween/TweenHandle.h"

namespace engine {
class SequenceCore;

// Handle to a sequence: tweens placed on a timeline and played as one tween. Tweens added
// here stop playing on their own and follow the sequence; shape them (delay, loops) before
// adding them, since their place on the timeline is fixed when they join.
class Sequence : public TweenHandle {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<SequenceCore>& core);

    // Starts an empty sequence on the current tween runner.
    static Sequence Create();

    Sequence& Append(const TweenHandle& tween);
    // Starts together with the tween appended or inserted last.
    Sequence& Join(const TweenHandle& tween);
    Sequence& Insert(float at, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

private:
    std::shared_ptr<SequenceCore> sequence() const;
};

}  // namespace engine
