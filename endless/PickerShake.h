#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Transform;
}

namespace qm {

// A position shake that does not fade and loops forever: the field's pickers keep one each
// for the whole run and only change its speed. Each loop visits `vibrato` points at
// `strength` from the rest position, each turned about half a turn from the last, give or
// take `randomness` degrees, and ends back at rest. The points come from the tween's own
// generator, seeded by the caller, as every tween's jitter does.
class PickerShake final : public engine::TweenCore {
public:
    PickerShake(engine::Transform& transform, float duration, float strength, int vibrato,
                float randomness, uint64_t seed);

    // Starts one on the current tween runner, tied to the transform's object.
    static engine::TweenHandle Start(engine::Transform& transform, float duration, float strength,
                                     int vibrato, float randomness, uint64_t seed);

    const std::vector<engine::Vec2>& points() const { return points_; }

protected:
    void Capture() override;
    void Apply(float t, float eased) override;

private:
    engine::Transform& transform_;
    engine::Vec3 start_;
    std::vector<engine::Vec2> points_;  // the first is the rest position
};

}  // namespace qm
