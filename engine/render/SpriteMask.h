#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

// Limits SpriteRenderers with a mask interaction to (or away from) its rectangle: the sprite's
// bounds when it has one, else size (world units) centred on the transform.
class SpriteMask : public Component {
public:
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s) { size_ = s; }
    // World-space rectangle of the mask.
    Rect bounds() const;

private:
    std::shared_ptr<const Sprite> sprite_;
    Vec2 size_{1, 1};
};

}  // namespace engine
