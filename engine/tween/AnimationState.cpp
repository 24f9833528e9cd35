/*
 * Keeps a clip's playback clock and maps it to a time within the clip. Advance moves the raw time,
 * which may run past either end, and WrappedTime folds it by wrap mode without changing it.
 */
#include "engine/tween/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The clip must not be null, since it is read here to size the per-curve arrays.
AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
    : name_(std::move(name)), clip_(std::move(clip)), wrapMode_(clip_->wrapMode()) {
    additiveBase_.assign(clip_->curves().size(), 0.f);
    reportedMissing_.assign(clip_->curves().size(), false);
}

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0 ? time_ / len : 0.f;
}

float AnimationState::WrappedTime() const {
    const float len = length();
    if (len <= 0) return 0;
    switch (wrapMode_) {
        case WrapMode::Loop: {
            // fmod keeps the sign of time_, so a clock running backwards needs len added.
            const float t = std::fmod(time_, len);
            return t < 0 ? t + len : t;
        }
        case WrapMode::PingPong: {
            float t = std::fmod(time_, 2 * len);
            if (t < 0) t += 2 * len;
            // With len 2, a time of 3 gives 1, and -0.5 becomes 3.5 and then 0.5.
            return t <= len ? t : 2 * len - t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return std::clamp(time_, 0.f, len);
}

bool AnimationState::Advance(float delta) {
    time_ += delta * speed_;
    if (wrapMode_ != WrapMode::Once) return false;
    // Played backwards, a clip ends at 0 instead of at its length.
    return speed_ >= 0 ? time_ >= length() : time_ <= 0;
}

}  // namespace engine
