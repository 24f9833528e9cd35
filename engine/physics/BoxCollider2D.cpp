/*
 * Keeps a rectangle's size free of negative values and scales it into a world box around the
 * transformed offset.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/Log.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(size.x >= 0 && size.y >= 0)) {
        Log::Error("BoxCollider2D: bad size ({}, {}), keeping ({}, {})", size.x, size.y, size_.x, size_.y);
        return;
    }
    size_ = size;
}

Shape2D BoxCollider2D::worldShape() const { return Shape2D::Box(worldCenter(), Vec2::Scale(size_, worldScale())); }

}  // namespace engine
