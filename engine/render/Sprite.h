#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// 9-slice border in pixels: x = left, y = bottom, z = right, w = top.
struct SpriteBorder {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr float left() const { return x; }
    constexpr float bottom() const { return y; }
    constexpr float right() const { return z; }
    constexpr float top() const { return w; }
    constexpr bool IsZero() const { return x == 0 && y == 0 && z == 0 && w == 0; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

// A region of a texture with a pivot and a pixels-per-unit scale.
struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect;               // pixels in the texture, origin top-left, y down
    Vec2 pivot{0.5f, 0.5f};  // 0..1 of the rect, y up
    float pixelsPerUnit = 100;
    std::string name;
    SpriteBorder border;

    // Whole texture when rect is empty.
    static std::shared_ptr<const Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                                Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                                std::string name = {});
    // Size in world units.
    Vec2 worldSize() const;
    Vec2 pixelSize() const { return {rect.width, rect.height}; }
    // In world units, relative to the pivot (y up).
    Rect localBounds() const;
};

}  // namespace engine
