/*
 * Plays clips by advancing their states and writing the combined curve values to object
 * properties. Each pass first gathers all the contributions into scratch_, one accumulator per
 * target and property, and only then calls the setters, so a property shared by several clips is
 * set once per pass. Blend states are averaged by weight and additive states add their offset on
 * top. Play enables a state, Update moves time and applies, and stopping leaves the properties as
 * last written.
 */
#include "engine/tween/Animation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

AnimationState* Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) {
        Log::Error("Animation on '{}': cannot add a null clip", gameObject().name());
        return nullptr;
    }
    if (name.empty()) name = clip->name();
    // Replacing destroys the old state, so pointers to it become invalid. Pointers to other states
    // survive, since the vector owns them through unique_ptr and moves only those.
    RemoveClip(name);
    states_.push_back(std::make_unique<AnimationState>(name, std::move(clip)));
    if (defaultClip_.empty()) defaultClip_ = name;
    return states_.back().get();
}

void Animation::RemoveClip(const std::string& name) {
    std::erase_if(states_, [&](const std::unique_ptr<AnimationState>& s) { return s->name() == name; });
}

AnimationState* Animation::GetState(const std::string& name) {
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::GetState(const std::string& name) const {
    for (const auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

bool Animation::Play(const std::string& name) {
    AnimationState* state = GetState(name);
    if (!state) {
        Log::Error("Animation on '{}': no clip named '{}'", gameObject().name(), name);
        return false;
    }
    for (auto& s : states_) {
        if (s.get() == state) continue;
        s->SetEnabled(false);
        s->SetTime(0);
    }
    if (!state->enabled()) {
        state->SetEnabled(true);
        // The base is read only when the state goes from stopped to playing. Reading it again
        // during play would take in the clip's own offset, and the property would drift.
        if (state->blendMode() == AnimationBlendMode::Additive) CaptureAdditiveBase(*state);
    }
    return true;
}

void Animation::Stop() {
    for (auto& s : states_) {
        s->SetEnabled(false);
        s->SetTime(0);
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) {
        s->SetEnabled(false);
        s->SetTime(0);
    }
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled();
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled(); });
}

void Animation::Start() {
    // A clip started by code before Start runs is left playing and not replaced by the default.
    if (playAutomatically && !defaultClip_.empty() && !isPlaying()) Play(defaultClip_);
}

void Animation::Update() {
    const float delta = world().time().deltaTime();
    for (auto& s : states_) {
        // Advance returning true marks a Once state that has run out. It is applied before being
        // disabled, because the final pass below skips disabled states.
        if (!s->enabled() || !s->Advance(delta)) continue;
        // A Once clip lands on its last frame, then stops and rewinds.
        ApplyStates(s.get());
        s->SetEnabled(false);
        s->SetTime(0);
    }
    ApplyStates(nullptr);
}

void Animation::Sample() { ApplyStates(nullptr); }

GameObject* Animation::Resolve(AnimationState& state, size_t curve) {
    const std::string& path = state.clip().curves()[curve].path;
    if (path.empty()) return &gameObject();
    GameObject* target = gameObject().Find(path);
    // The flag is kept per curve, so a missing child is logged once although the lookup repeats on
    // each pass; a child added later is picked up.
    if (!target && !state.reportedMissing()[curve]) {
        state.reportedMissing()[curve] = true;
        Log::Error("Animation on '{}': clip '{}' animates missing child '{}'", gameObject().name(), state.name(),
                   path);
    }
    return target;
}

// The returned reference points into scratch_ and is valid only until the next call, which may
// grow the vector.
Animation::Accumulator& Animation::AccumulatorFor(GameObject* target, const PropertyBinding& binding) {
    for (auto& a : scratch_)
        if (a.target == target && a.binding->property == binding.property) return a;
    scratch_.push_back({target, &binding});
    return scratch_.back();
}

void Animation::CaptureAdditiveBase(AnimationState& state) {
    const auto& curves = state.clip().curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        GameObject* target = Resolve(state, i);
        // Bases are indexed like the clip's curves. A missing target or getter gives 0.
        state.additiveBase()[i] = target && curves[i].binding.get ? curves[i].binding.get(*target) : 0.f;
    }
}

void Animation::Gather(AnimationState& state, float time) {
    const auto& curves = state.clip().curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        GameObject* target = Resolve(state, i);
        if (!target) continue;
        const ClipCurve& c = curves[i];
        Accumulator& a = AccumulatorFor(target, c.binding);
        const float value = c.curve.Evaluate(time);
        if (state.blendMode() == AnimationBlendMode::Blend) {
            a.blendSum += value * state.weight();
            a.blendWeight += state.weight();
        } else {
            // Additive curves count as change from their first key: with a first key of 1, a value
            // of 1.5 and weight 0.5, the offset is 0.25.
            const float first = c.curve.empty() ? 0.f : c.curve.keys().front().value;
            a.additive += (value - first) * state.weight();
            // When several additive states drive one property, the first one gathered supplies the
            // base and the others add only their offsets.
            if (!a.hasAdditive) a.additiveBase = state.additiveBase()[i];
            a.hasAdditive = true;
        }
    }
}

// endingOnce is a Once state that just ran out: it alone is applied, at its end time.
void Animation::ApplyStates(AnimationState* endingOnce) {
    scratch_.clear();
    for (auto& s : states_) {
        // A state played backwards ends at time 0, not at its length.
        if (s.get() == endingOnce)
            Gather(*s, s->speed() >= 0 ? s->length() : 0.f);
        else if (s->enabled() && !endingOnce)
            Gather(*s, s->WrappedTime());
    }
    for (const auto& a : scratch_) {
        float value;
        // Blended values 10 at weight 1 and 20 at weight 3 give 70 / 4 = 17.5, plus any offset.
        // With additive states alone, the captured base stands in for the average. If the weights
        // sum to zero and nothing is additive, the property is left untouched, which also avoids
        // dividing by zero.
        if (a.blendWeight > 0)
            value = a.blendSum / a.blendWeight + a.additive;
        else if (a.hasAdditive)
            value = a.additiveBase + a.additive;
        else
            continue;
        Guarded("animation property setter", [&] { a.binding->set(*a.target, value); });
    }
}

}  // namespace engine
