#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/AnimationClip.h"
#include "engine/tween/WrapMode.h"

namespace engine {

// Playback of one clip inside an Animation: its clock, speed, weight and wrapping.
// time runs on past the length for looping clips; normalizedTime = time / length.
class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip);

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    float time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    float normalizedTime() const;
    void SetNormalizedTime(float t) { time_ = t * length(); }
    float length() const { return clip_->length(); }
    float weight() const { return weight_; }
    void SetWeight(float weight) { weight_ = weight < 0 ? 0 : weight; }
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
    // An enabled state advances and is applied each frame.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    AnimationBlendMode blendMode() const { return blendMode_; }
    void SetBlendMode(AnimationBlendMode mode) { blendMode_ = mode; }

    // Where in the clip the current time falls once the wrap mode is applied.
    float WrappedTime() const;
    // Moves the clock; returns true when a Once clip has just reached its end.
    bool Advance(float delta);

    // Values the properties had when an additive state started, per curve.
    std::vector<float>& additiveBase() { return additiveBase_; }
    std::vector<bool>& reportedMissing() { return reportedMissing_; }

private:
    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    float speed_ = 1;
    float time_ = 0;
    float weight_ = 1;
    WrapMode wrapMode_;
    bool enabled_ = false;
    AnimationBlendMode blendMode_ = AnimationBlendMode::Blend;
    std::vector<float> additiveBase_;
    std::vector<bool> reportedMissing_;
};

}  // namespace engine
