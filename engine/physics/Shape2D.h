#pragma once
#include <optional>

#include "engine/core/Math.h"

namespace engine {

// Where a ray first meets a shape.
struct ShapeHit {
    float distance = 0;
    Vec2 point;
    Vec2 normal;
};

// A collider's world shape: an axis-aligned box or a circle.
struct Shape2D {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 center;
    Vec2 halfSize;    // Box
    float radius = 0;  // Circle

    static Shape2D Box(Vec2 center, Vec2 size);
    static Shape2D Circle(Vec2 center, float radius);

    Rect Bounds() const;
    bool Contains(Vec2 p) const;
    bool Overlaps(const Shape2D& other) const;
    // direction must be unit length. A ray starting inside hits at distance 0.
    std::optional<ShapeHit> Raycast(Vec2 origin, Vec2 direction, float maxDistance) const;
};

}  // namespace engine
