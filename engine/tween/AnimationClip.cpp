/*
 * Works out how long a clip lasts and guards its curve list, so code that reads curves() can count
 * on each binding having a setter.
 */
#include "engine/tween/AnimationClip.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

float AnimationClip::length() const {
    // Zero counts as an explicit length; a negative one means unset.
    if (length_ >= 0) return length_;
    float longest = 0;
    for (const auto& c : curves_) longest = std::max(longest, c.curve.length());
    return longest;
}

bool AnimationClip::AddCurve(std::string path, PropertyBinding binding, AnimationCurve curve) {
    if (!binding.set) {
        Log::Error("animation clip '{}': curve for '{}' has no setter", name_, binding.property);
        return false;
    }
    curves_.push_back({std::move(path), std::move(binding), std::move(curve)});
    return true;
}

}  // namespace engine
