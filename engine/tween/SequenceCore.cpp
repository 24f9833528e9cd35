/*
 * Plays child tweens and callbacks from one timeline. The insert and append calls place entries
 * and stretch the duration; Apply then turns t into a position and plays the stretch since
 * lastPosition_ forwards, backwards or across a restart. Entries stay in the order they were
 * added, not sorted by time, so where children overlap on one property that order decides which
 * writes last.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

SequenceCore::SequenceCore() { ease = EaseType::linear; }

bool SequenceCore::CanAdopt(const std::shared_ptr<TweenCore>& tween) const {
    if (!tween || !tween->isActive()) {
        Log::Error("sequence: cannot add a tween that no longer exists");
        return false;
    }
    if (tween.get() == this || tween->inSequence()) {
        Log::Error("sequence: a tween can belong to one sequence only");
        return false;
    }
    return true;
}

void SequenceCore::Grow(float end) {
    // The end does not move back: with end_ at 3, a tween of length 1 inserted at 1 leaves it at
    // 3.
    end_ = std::max(end_, end);
    SetDuration(end_);
}

bool SequenceCore::Insert(float at, const std::shared_ptr<TweenCore>& tween) {
    if (!CanAdopt(tween)) return false;
    // Settled before fullDuration() is read below, since the timeline needs a finite end.
    if (tween->loops < 0) {
        Log::Error("sequence: an endless tween plays once inside a sequence");
        tween->loops = 1;
    }
    at = std::max(0.f, at);
    tween->MarkInSequence();
    entries_.push_back({at, tween, nullptr, false});
    lastStart_ = at;
    Grow(at + tween->fullDuration());
    return true;
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) { return Insert(end_, tween); }

// Intervals and callbacks leave lastStart_ alone, so a Join after them still starts with the last
// tween.
bool SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) { return Insert(lastStart_, tween); }

void SequenceCore::AppendInterval(float seconds) { Grow(end_ + std::max(0.f, seconds)); }

void SequenceCore::InsertCallback(float at, std::function<void()> callback) {
    at = std::max(0.f, at);
    entries_.push_back({at, nullptr, std::move(callback), false});
    Grow(at);
}

void SequenceCore::AppendCallback(std::function<void()> callback) { InsertCallback(end_, std::move(callback)); }

// Only children whose time span meets the stretch played this frame are touched, so a finished
// child never overwrites a later one that drives the same property.
bool SequenceCore::Touches(const Entry& e, float from, float to) {
    // A callback is a single point in time. Both comparisons include equality, so a step landing
    // exactly on an edge still reaches the entry.
    const float end = e.tween ? e.at + e.tween->fullDuration() : e.at;
    return to >= e.at && from <= end;
}

void SequenceCore::PlayForward(float from, float to) {
    for (auto& e : entries_) {
        if (!Touches(e, from, to)) continue;
        if (e.tween) {
            // Local time may exceed the child's length when a step runs past its end.
            if (e.tween->TargetAlive()) e.tween->Goto(to - e.at);
        } else if (!e.fired) {
            // Neighbouring steps share an endpoint, so without this flag a callback lying there
            // would run twice. It is set before the call, so a callback that leads back here is
            // not repeated.
            e.fired = true;
            if (e.callback) Guarded("sequence callback", e.callback);
        }
    }
}

void SequenceCore::PlayBackward(float from, float to) {
    // Goes from the last entry to the first, so the earliest added child writes last. from is the
    // later time here, hence the swapped arguments to Touches. Callbacks do not run backwards.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!it->tween || !Touches(*it, to, from)) continue;
        if (it->tween->TargetAlive()) it->tween->Goto(std::max(0.f, to - it->at));
    }
}

void SequenceCore::Apply(float t, float /*eased*/) {
    const float position = t * duration();
    // With a duration of 4, going from 3.5 to 0.5 under Restart plays 3.5 to 4, rewinds, then
    // plays 0 to 0.5; under Yoyo it plays backwards.
    if (position >= lastPosition_) {
        PlayForward(lastPosition_, position);
    } else if (loopType == LoopType::Restart) {
        // A new loop: finish the old one, go back to the start values, play up to here.
        PlayForward(lastPosition_, duration());
        RewindChildren();
        PlayForward(0, position);
    } else {
        PlayBackward(lastPosition_, position);
    }
    lastPosition_ = position;
}

void SequenceCore::Rewind() {
    RewindChildren();
    ResetState();
}

void SequenceCore::RewindChildren() {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        // Cleared so that callbacks run again in the next loop.
        it->fired = false;
        if (it->tween) it->tween->Rewind();
    }
    lastPosition_ = 0;
}

}  // namespace engine
