/*
 * Keeps a radius that is never negative and builds the world circle from it.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    // The negated test also refuses NaN.
    if (!(radius >= 0)) {
        Log::Error("CircleCollider2D: bad radius {}, keeping {}", radius, radius_);
        return;
    }
    radius_ = radius;
}

Shape2D CircleCollider2D::worldShape() const {
    Vec2 s = worldScale();
    // Radius 0.5 under a scale of (2, 3) gives 1.5.
    return Shape2D::Circle(worldCenter(), radius_ * std::max(s.x, s.y));
}

}  // namespace engine
