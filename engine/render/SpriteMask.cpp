/*
 * Carries the mask's local box, pivot-relative or centred, through its transform and returns the
 * bounds of the resulting corners.
 */
#include "engine/render/SpriteMask.h"

#include "engine/core/GameObject.h"
#include "engine/render/WorldGeometry.h"

namespace engine {

Rect SpriteMask::bounds() const {
    const Rect local = sprite_ ? sprite_->localBounds() : Rect{-size_.x / 2, -size_.y / 2, size_.x, size_.y};
    return BoundsOf(WorldCornersOf(transform(), local));
}

}  // namespace engine
