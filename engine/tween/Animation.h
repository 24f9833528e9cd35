#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/AnimationClip.h"
#include "engine/tween/AnimationState.h"

namespace engine {

// Plays named clips on this object and its children, legacy style: each clip has a state
// that advances by game time x speed while enabled. Several enabled states blend by weight.
// States are applied in Update.
class Animation : public Component {
public:
    // The name defaults to the clip's; a clip added again under the same name replaces it.
    AnimationState* AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = "");
    void RemoveClip(const std::string& name);
    size_t clipCount() const { return states_.size(); }

    // The clip Play() and playAutomatically use; the first one added unless set.
    const std::string& defaultClip() const { return defaultClip_; }
    void SetDefaultClip(std::string name) { defaultClip_ = std::move(name); }
    bool playAutomatically = true;

    // Plays a clip and stops the others; a clip already playing keeps its time.
    // Unknown names are logged and return false.
    bool Play(const std::string& name);
    bool Play() { return Play(defaultClip_); }
    // Stops every clip / one clip and rewinds it; the properties keep their last values.
    void Stop();
    void Stop(const std::string& name);
    // Applies the current time of every enabled state now.
    void Sample();
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;

    AnimationState* GetState(const std::string& name);
    const AnimationState* GetState(const std::string& name) const;
    AnimationState* operator[](const std::string& name) { return GetState(name); }

    void Start() override;
    void Update() override;

private:
    struct Accumulator {
        GameObject* target = nullptr;
        const PropertyBinding* binding = nullptr;
        float blendSum = 0;
        float blendWeight = 0;
        float additive = 0;
        bool hasAdditive = false;
        float additiveBase = 0;
    };
    GameObject* Resolve(AnimationState& state, size_t curve);
    Accumulator& AccumulatorFor(GameObject* target, const PropertyBinding& binding);
    void Gather(AnimationState& state, float time);
    void CaptureAdditiveBase(AnimationState& state);
    void ApplyStates(AnimationState* endingOnce);

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Accumulator> scratch_;
    std::string defaultClip_;
};

}  // namespace engine
