#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

// Timing shared by every tween and sequence: delay, loops, ease, speed and completion.
// Everything is driven through Goto(position), so a sequence can place its children at
// any time, backwards too. Derived classes capture their start value once and apply an
// eased progress.
class TweenCore {
public:
    TweenCore() = default;
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings.
    std::string id;
    float delay = 0;
    int loops = 1;  // -1 loops forever
    LoopType loopType = LoopType::Restart;
    EaseType ease = EaseType::easeOutQuad;
    float speed = 1;
    bool unscaledTime = false;
    std::function<void()> onComplete;

    void SetTarget(Object* target, Object* owner = nullptr);
    bool HasTarget() const { return hasTarget_; }
    bool TargetAlive() const { return !hasTarget_ || static_cast<bool>(target_); }
    bool IsTarget(const Object* object) const;

    float duration() const { return duration_; }
    // Delay plus every loop; negative when looping forever.
    float fullDuration() const;
    bool isActive() const { return active_; }
    bool isPaused() const { return paused_; }
    bool isComplete() const { return complete_; }
    bool inSequence() const { return inSequence_; }
    float position() const { return position_; }

    void SetPaused(bool paused) { paused_ = paused; }
    void MarkInSequence() { inSequence_ = true; }

    // Advances by a frame's delta (already chosen game or real time); speed applies here.
    void Advance(float delta);
    // Places the tween at a position (seconds since it was made, delay included).
    void Goto(float position);
    // Jumps to the end and completes (callbacks run) or just stops.
    void Kill(bool complete);
    // Back to the start values and not complete, for a restarting sequence.
    virtual void Rewind();

protected:
    // Not complete and back at position 0, without touching the target.
    void ResetState();
    void SetDuration(float seconds) { duration_ = seconds < 0 ? 0 : seconds; }
    // Reads the start value, once, when the tween first starts.
    virtual void Capture() {}
    // Applies progress within one loop: raw time t (0..1) and its eased value.
    virtual void Apply(float t, float eased) = 0;
    // Called by a sequence to land on the end of its final loop before it completes.
    void ApplyEnd();

private:
    void EnsureStarted();
    void SafeApply(float t);
    void Complete();

    float duration_ = 0;
    float position_ = 0;
    bool started_ = false;
    bool active_ = true;
    bool paused_ = false;
    bool complete_ = false;
    bool inSequence_ = false;
    bool hasTarget_ = false;
    Ref<Object> target_;
    Ref<Object> owner_;
};

}  // namespace engine
