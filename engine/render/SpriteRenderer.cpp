/*
 * Turns a sprite's local box into world corners, which serve both the bounds and the textured quad
 * added to the draw list.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldGeometry.h"

namespace engine {

std::array<Vec2, 4> SpriteRenderer::WorldCorners() const {
    const Rect local = sprite_ ? sprite_->localBounds() : Rect{};
    return WorldCornersOf(transform(), local);
}

Rect SpriteRenderer::bounds() const {
    if (!sprite_) {
        // With no sprite the bounds shrink to a zero-size rectangle at the transform's position.
        const Vec3 p = transform().position();
        return {p.x, p.y, 0, 0};
    }
    return BoundsOf(WorldCorners());
}

void SpriteRenderer::Draw(DrawList& list, const Camera& camera) const {
    if (!sprite_ || !sprite_->texture || color_.a <= 0) return;
    const auto c = WorldCorners();  // bottom-left, bottom-right, top-right, top-left
    // Image corners in draw order: top-left, top-right, bottom-right, bottom-left.
    int order[4] = {3, 2, 1, 0};
    // Flipping reassigns corners instead of moving them: the image's top-left now lands on the
    // top-right corner.
    if (flipX_) order[0] = 2, order[1] = 3, order[2] = 0, order[3] = 1;
    // Applied after flipX, so both together give {1, 0, 3, 2}, a half turn within the same
    // corners.
    if (flipY_) std::swap(order[0], order[3]), std::swap(order[1], order[2]);
    std::array<Vec2, 4> dst;
    for (int i = 0; i < 4; ++i) dst[i] = camera.WorldToPixel(c[order[i]]);
    list.AddQuad(sprite_->texture.get(), sprite_->rect, dst, color_);
}

}  // namespace engine
