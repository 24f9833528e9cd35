/*
 * Geometry for 2D queries on an axis-aligned box or a circle: point containment, overlap of two
 * shapes and ray entry. The two factories store non-negative extents, which the tests rely on.
 * Mixed pairs are reduced to a point-to-circle test, and the ray test asks for containment first,
 * so its later maths handles only rays that start outside.
 */
#include "engine/physics/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Returns p itself when p is inside. std::clamp needs low <= high, so halfSize must not be
// negative.
Vec2 ClosestPointOnBox(const Shape2D& box, Vec2 p) {
    return {std::clamp(p.x, box.center.x - box.halfSize.x, box.center.x + box.halfSize.x),
            std::clamp(p.y, box.center.y - box.halfSize.y, box.center.y + box.halfSize.y)};
}

}  // namespace

Shape2D Shape2D::Box(Vec2 center, Vec2 size) {
    Shape2D s;
    s.kind = Kind::Box;
    s.center = center;
    s.halfSize = {std::fabs(size.x) / 2, std::fabs(size.y) / 2};
    return s;
}

Shape2D Shape2D::Circle(Vec2 center, float radius) {
    Shape2D s;
    s.kind = Kind::Circle;
    s.center = center;
    s.radius = std::fabs(radius);
    return s;
}

Rect Shape2D::Bounds() const {
    Vec2 half = kind == Kind::Box ? halfSize : Vec2{radius, radius};
    return Rect::MinMax(center - half, center + half);
}

bool Shape2D::Contains(Vec2 p) const {
    if (kind == Kind::Box) return Bounds().Contains(p);
    Vec2 d = p - center;
    return Vec2::Dot(d, d) <= radius * radius;
}

bool Shape2D::Overlaps(const Shape2D& o) const {
    if (kind == Kind::Box && o.kind == Kind::Box) {
        Rect a = Bounds(), b = o.Bounds();
        return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
    }
    if (kind == Kind::Circle && o.kind == Kind::Circle) {
        float r = radius + o.radius;
        Vec2 d = o.center - center;
        return Vec2::Dot(d, d) <= r * r;
    }
    // The order of the pair does not matter. A box reaching x = 1 and a circle at (3, 0) with
    // radius 2 give d = (2, 0), and 4 <= 4 counts touching as overlap.
    const Shape2D& box = kind == Kind::Box ? *this : o;
    const Shape2D& circle = kind == Kind::Box ? o : *this;
    Vec2 d = circle.center - ClosestPointOnBox(box, circle.center);
    return Vec2::Dot(d, d) <= circle.radius * circle.radius;
}

std::optional<ShapeHit> Shape2D::Raycast(Vec2 origin, Vec2 dir, float maxDistance) const {
    if (Contains(origin)) return ShapeHit{0, origin, -dir};
    if (kind == Kind::Box) {
        // Slab test, keeping the axis of entry for the normal.
        float tMin = 0, tMax = maxDistance;
        Vec2 normal;
        const float lo[2] = {center.x - halfSize.x, center.y - halfSize.y};
        const float hi[2] = {center.x + halfSize.x, center.y + halfSize.y};
        const float o[2] = {origin.x, origin.y};
        const float d[2] = {dir.x, dir.y};
        for (int axis = 0; axis < 2; ++axis) {
            // A ray parallel to this slab never crosses its faces, and dividing could give 0/0 on
            // a face.
            if (std::fabs(d[axis]) < 1e-12f) {
                if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
                continue;
            }
            float t1 = (lo[axis] - o[axis]) / d[axis];
            float t2 = (hi[axis] - o[axis]) / d[axis];
            // Moving towards +axis enters through the low face, whose outward normal is -1; the
            // swap below marks the opposite case.
            float sign = -1;
            if (t1 > t2) {
                std::swap(t1, t2);
                sign = 1;
            }
            if (t1 > tMin) {
                tMin = t1;
                normal = axis == 0 ? Vec2{sign, 0} : Vec2{0, sign};
            }
            // For a box behind the ray t2 is negative, so tMax drops below tMin and the ray
            // misses.
            tMax = std::min(tMax, t2);
            if (tMin > tMax) return std::nullopt;
        }
        return ShapeHit{tMin, origin + dir * tMin, normal};
    }
    Vec2 m = origin - center;
    float b = Vec2::Dot(m, dir);
    float c = Vec2::Dot(m, m) - radius * radius;
    // Quadratic with leading term 1, which holds only for a unit dir. Origin (0, 0), dir (1, 0),
    // centre (5, 0), radius 1: b = -5, c = 24, disc = 1, t = 4.
    float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance) return std::nullopt;
    Vec2 point = origin + dir * t;
    Vec2 n = point - center;
    float len = n.Length();
    return ShapeHit{t, point, len > 0 ? n / len : Vec2{}};
}

}  // namespace engine
