/*
 * Maps a local rectangle through a transform to four world corners, and reduces four corners to
 * the smallest axis-aligned box around them.
 */
#pragma once
#include <array>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

// Corners of a local rectangle in world space: bottom-left, bottom-right, top-right, top-left.
inline std::array<Vec2, 4> WorldCornersOf(const Transform& t, const Rect& local) {
    const Vec2 lo = local.min(), hi = local.max();
    return {t.TransformPoint(Vec3(lo.x, lo.y)).xy(), t.TransformPoint(Vec3(hi.x, lo.y)).xy(),
            t.TransformPoint(Vec3(hi.x, hi.y)).xy(), t.TransformPoint(Vec3(lo.x, hi.y)).xy()};
}

inline Rect BoundsOf(const std::array<Vec2, 4>& c) {
    Vec2 lo = c[0], hi = c[0];
    // Every corner counts: after a rotation the lowest x and lowest y can come from different
    // corners.
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

}  // namespace engine
