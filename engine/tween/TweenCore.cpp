/*
 * Turns a position in seconds into a loop number and a progress from 0 to 1, which goes to the
 * derived Apply together with its eased value. Advance adds scaled time and calls Goto, which
 * waits out the delay, captures the start once, then applies progress or lands on the end and
 * completes. Once active_ is false nothing sets it again, not even Rewind.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void TweenCore::SetTarget(Object* target, Object* owner) {
    hasTarget_ = target != nullptr;
    target_ = target;
    owner_ = owner;
}

bool TweenCore::IsTarget(const Object* object) const {
    if (!object || !hasTarget_) return false;
    return target_.get() == object || owner_.get() == object;
}

float TweenCore::fullDuration() const {
    if (loops < 0) return -1;
    // Delay 0.5, duration 2 and 3 loops give 6.5.
    return delay + duration_ * static_cast<float>(loops < 1 ? 1 : loops);
}

void TweenCore::Advance(float delta) {
    if (!active_ || paused_) return;
    Goto(position_ + delta * speed);
}

void TweenCore::EnsureStarted() {
    if (started_) return;
    started_ = true;
    if (!Guarded("tween start", [&] { Capture(); })) active_ = false;
}

void TweenCore::ApplyEnd() {
    // Yoyo with 2 loops ends at t 0, back at the start; with 3 loops it ends at t 1.
    const int lastLoop = loops < 1 ? 0 : loops - 1;
    const bool backwards = loopType == LoopType::Yoyo && lastLoop % 2 == 1;
    const float t = backwards ? 0.f : 1.f;
    SafeApply(t);
}

// A throwing setter stops its tween instead of failing every frame.
void TweenCore::SafeApply(float t) {
    const float eased = ease::Evaluate(ease, 0, 1, t);
    if (!Guarded("tween update", [&] { Apply(t, eased); })) active_ = false;
}

void TweenCore::Goto(float position) {
    if (!active_) return;
    position_ = position < 0 ? 0 : position;
    if (position_ < delay) return;
    EnsureStarted();
    if (!active_) return;
    const float local = position_ - delay;
    const float total = fullDuration() - delay;
    // Endless tweens have a negative total that any local time would pass, so loops is tested too.
    if (loops >= 0 && local >= total) {
        ApplyEnd();
        // A sequence may place a finished child past its end again; complete_ keeps the callback
        // from repeating until a rewind.
        if (active_ && !complete_) Complete();
        return;
    }
    if (duration_ <= 0) return;  // only reachable when looping forever with no length
    // With duration 2 and local 3.5, loopIndex is 1 and t is 0.75, which Yoyo turns into 0.25.
    const float loopIndex = std::floor(local / duration_);
    float t = (local - loopIndex * duration_) / duration_;
    if (loopType == LoopType::Yoyo && static_cast<long long>(loopIndex) % 2 == 1) t = 1 - t;
    SafeApply(t);
}

void TweenCore::Complete() {
    // Set before the callback runs, so a Kill(true) made inside it does not complete the tween
    // twice.
    complete_ = true;
    // Inside a sequence the sequence decides when this tween stops existing.
    if (!inSequence_) active_ = false;
    if (onComplete) Guarded("tween completion callback", onComplete);
}

void TweenCore::Kill(bool complete) {
    if (!active_) return;
    if (complete && !complete_) {
        // A tween killed during its delay has not read its start, which ShakeTween, for one,
        // writes back at the end.
        EnsureStarted();
        ApplyEnd();
        Complete();
    }
    active_ = false;
}

void TweenCore::Rewind() {
    // The captured start stays: a restarting sequence replays from the same values.
    if (started_ && TargetAlive()) SafeApply(0);
    ResetState();
}

void TweenCore::ResetState() {
    complete_ = false;
    position_ = 0;
}

}  // namespace engine
