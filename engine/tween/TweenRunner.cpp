/*
 * Holds the shared pointers that keep tweens alive and advances them by game or real time in
 * Update. New tweens wait in added_ and join tweens_ at the start of an update or a kill. Ended
 * tweens stay in the list, marked inactive, until the sweep that closes Update.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

namespace engine {

TweenRunner::TweenRunner(Time& time) : time_(time) {
    tweens_.reserve(64);
    added_.reserve(16);
}

TweenRunner::~TweenRunner() = default;

TweenRunner* TweenRunner::Current() { return LiveInstance<TweenRunner>::Newest(); }

void TweenRunner::Add(std::shared_ptr<TweenCore> tween) {
    // Null is dropped here, so the loops can dereference every entry without a test.
    if (tween) added_.push_back(std::move(tween));
}

void TweenRunner::MergeAdded() {
    if (added_.empty()) return;
    tweens_.insert(tweens_.end(), std::make_move_iterator(added_.begin()), std::make_move_iterator(added_.end()));
    added_.clear();
}

void TweenRunner::Update() {
    MergeAdded();
    // By index: callbacks may add tweens, which wait in added_ until the next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // This refers to the tween, not to its slot, so it stays valid if a callback kills tweens
        // and the merge there reallocates the vector.
        TweenCore& t = *tweens_[i];
        // A sequence places its own children, so advancing them here as well would move them
        // twice.
        if (!t.isActive() || t.inSequence()) continue;
        if (!t.TargetAlive()) {
            t.Kill(false);
            continue;
        }
        t.Advance(t.unscaledTime ? time_.unscaledDeltaTime() : time_.deltaTime());
    }
    // Erasing inside the loop would shift the indices. A tween adopted by a sequence leaves too,
    // and lives on through the sequence's entry.
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) { return !t->isActive() || t->inSequence(); });
}

template <typename Pred>
int TweenRunner::KillWhere(Pred pred, bool complete) {
    // Tweens added since the last update must be found as well.
    MergeAdded();
    int killed = 0;
    // Copy the matches first: completion callbacks may start or kill other tweens.
    std::vector<std::shared_ptr<TweenCore>> matches;
    for (const auto& t : tweens_)
        if (t->isActive() && !t->inSequence() && pred(*t)) matches.push_back(t);
    for (const auto& t : matches) {
        // A callback of an earlier match may have ended this one, which then is not counted.
        if (!t->isActive()) continue;
        t->Kill(complete && t->TargetAlive());
        ++killed;
    }
    return killed;
}

int TweenRunner::KillById(std::string_view id, bool complete) {
    if (id.empty()) return 0;  // an empty id names no tween
    return KillWhere([id](const TweenCore& t) { return t.id == id; }, complete);
}

int TweenRunner::KillTarget(const Object* target, bool complete) {
    // A null target matches nothing, because IsTarget rejects it.
    return KillWhere([target](const TweenCore& t) { return t.IsTarget(target); }, complete);
}

int TweenRunner::KillAll(bool complete) {
    return KillWhere([](const TweenCore&) { return true; }, complete);
}

size_t TweenRunner::activeCount() const {
    auto live = [](const std::shared_ptr<TweenCore>& t) { return t->isActive() && !t->inSequence(); };
    // Including added_ counts a tween from the moment it is launched, before its first update.
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), live) +
                               std::count_if(added_.begin(), added_.end(), live));
}

}  // namespace engine
