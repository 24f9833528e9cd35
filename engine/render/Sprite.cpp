/*
 * Builds sprites and derives their world size and pivot-relative box from the pixel rectangle.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<const Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                             float pixelsPerUnit, std::string name) {
    auto s = std::make_shared<Sprite>();
    // One side of zero or less is enough to select the whole texture; without a texture the rect
    // stays as given.
    if (texture && (rect.width <= 0 || rect.height <= 0))
        rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    if (pixelsPerUnit <= 0) {
        Log::Error("Sprite \"{}\": pixels per unit must be positive, using 100", name);
        pixelsPerUnit = 100;
    }
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    s->name = std::move(name);
    return s;
}

Vec2 Sprite::worldSize() const {
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return {rect.width / ppu, rect.height / ppu};
}

Rect Sprite::localBounds() const {
    const Vec2 size = worldSize();
    // A 200x100 rect at 100 pixels per unit with pivot (0.5, 0) gives x -1, y 0, size 2x1.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace engine
