#pragma once
#include <string>
#include <vector>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/PropertyBinding.h"
#include "engine/tween/WrapMode.h"

namespace engine {

// One animated property: which object (a path below the animated one, "" for itself),
// which property, and its curve.
struct ClipCurve {
    std::string path;
    PropertyBinding binding;
    AnimationCurve curve;
};

// Named set of curves played together by an Animation component.
class AnimationClip {
public:
    explicit AnimationClip(std::string name = "clip") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // The explicit length if set, else the time of the last key of any curve.
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }

    // Returns false (and logs) when the binding has no setter.
    bool AddCurve(std::string path, PropertyBinding binding, AnimationCurve curve);
    const std::vector<ClipCurve>& curves() const { return curves_; }

private:
    std::string name_;
    float length_ = -1;
    WrapMode wrapMode_ = WrapMode::Once;
    std::vector<ClipCurve> curves_;
};

}  // namespace engine
