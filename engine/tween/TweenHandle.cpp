/*
 * Each call locks the weak pointer and acts on the tween if it still exists; otherwise setters do
 * nothing and queries report false or zero. The locked pointer keeps the tween alive until the
 * call returns. Settings go straight into the core's fields, where the next Goto or Advance reads
 * them.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"

namespace engine {

TweenHandle& TweenHandle::SetEase(EaseType ease) {
    if (auto c = core()) c->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto c = core()) c->delay = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int n, LoopType type) {
    if (auto c = core()) {
        if (c->inSequence() && n < 0) {
            Log::Error("tween: an endless tween plays once inside a sequence");
            n = 1;
        }
        // Every negative count is stored as -1, the value for endless looping.
        c->loops = n < 0 ? -1 : (n == 0 ? 1 : n);
        c->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetId(std::string id) {
    if (auto c = core()) c->id = std::move(id);
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (auto c = core()) c->unscaledTime = unscaledTime;
    return *this;
}

TweenHandle& TweenHandle::SetSpeed(float speed) {
    if (auto c = core()) {
        // A negative speed would move the position away from the end; 0 holds the tween where it
        // is, still active.
        if (speed < 0) {
            Log::Error("tween: speed {} is negative; using 0", speed);
            speed = 0;
        }
        c->speed = speed;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto c = core()) c->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(Object* target) {
    // The owner parameter defaults to null, so this also drops an earlier owner, and a null target
    // unties the tween.
    if (auto c = core()) c->SetTarget(target);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    // If the target is gone, completing would run a setter on it, so the tween just stops and
    // onComplete does not run.
    if (auto c = core()) c->Kill(complete && c->TargetAlive());
}

void TweenHandle::Pause() {
    if (auto c = core()) c->SetPaused(true);
}

void TweenHandle::Play() {
    if (auto c = core()) c->SetPaused(false);
}

bool TweenHandle::IsActive() const {
    auto c = core();
    return c && c->isActive();
}

bool TweenHandle::IsPlaying() const {
    auto c = core();
    // Also true while the tween is still waiting out its delay.
    return c && c->isActive() && !c->isPaused();
}

float TweenHandle::Elapsed() const {
    auto c = core();
    return c ? c->position() : 0.f;
}

}  // namespace engine
