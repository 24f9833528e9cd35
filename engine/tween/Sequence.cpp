/*
 * Passes the building calls of a sequence handle on to the SequenceCore behind it. Create makes
 * that core and gives it to the current runner; each later call fetches it, hands over the added
 * tween's own core and returns the same handle for chaining. On a handle without a core the calls
 * do nothing.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

Sequence::Sequence(const std::shared_ptr<SequenceCore>& core) : TweenHandle(core) {}

Sequence Sequence::Create() {
    auto core = std::make_shared<SequenceCore>();
    if (auto* runner = TweenRunner::Current())
        runner->Add(core);
    else
        Log::Error("sequence: no tween runner; the sequence will not play");
    // Reached with or without a runner, so callers can chain without a null check.
    return Sequence(core);
}

std::shared_ptr<SequenceCore> Sequence::sequence() const {
    // The constructor takes nothing but a SequenceCore, which is what the unchecked cast relies
    // on.
    return std::static_pointer_cast<SequenceCore>(core());
}

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (auto s = sequence()) s->Append(tween.core());
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    if (auto s = sequence()) s->Join(tween.core());
    return *this;
}

Sequence& Sequence::Insert(float at, const TweenHandle& tween) {
    if (auto s = sequence()) s->Insert(at, tween.core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto s = sequence()) s->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto s = sequence()) s->AppendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (auto s = sequence()) s->InsertCallback(at, std::move(callback));
    return *this;
}

}  // namespace engine
