/*
 * Holds what a sprite needs to be drawn in the world: the shared sprite, its tint, two flips and a
 * mask setting. The setters only store values, and corners, bounds and quads are worked out afresh
 * from them and the transform on each call. A change therefore shows in the next call, with
 * nothing to invalidate.
 */
#pragma once
#include <array>
#include <memory>

#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Draws a sprite at its transform (position, scale, rotation), tinted, optionally flipped.
class SpriteRenderer : public WorldRenderer {
public:
    using MaskInteraction = SpriteMaskInteraction;

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }
    SpriteMaskInteraction maskInteraction() const { return maskInteraction_; }
    void SetMaskInteraction(SpriteMaskInteraction m) { maskInteraction_ = m; }

    // World corners of the sprite: bottom-left, bottom-right, top-right, top-left.
    std::array<Vec2, 4> WorldCorners() const;
    Rect bounds() const override;
    void Draw(DrawList& list, const Camera& camera) const override;

private:
    // May be null: Draw then adds nothing. Holding a share keeps the sprite alive while it is set
    // here.
    std::shared_ptr<const Sprite> sprite_;
    Color color_ = Color::White();
    // Flips mirror the image inside its box, so WorldCorners and bounds ignore them, even with an
    // off-centre pivot.
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
};

}  // namespace engine
