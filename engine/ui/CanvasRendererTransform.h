#pragma once
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// 2D affine map (x' = a x + c y + tx, y' = b x + d y + ty) used to carry UI points from an
// element's own space up to its canvas and on to the screen.
struct UiAffine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static UiAffine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static UiAffine Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static UiAffine Rotate(float degrees) {
        const float r = degrees * mathf::kDeg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // (this * o)(p) = this(o(p)).
    UiAffine operator*(const UiAffine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float Determinant() const { return a * d - b * c; }
    // All zeros when the map is degenerate (a zero scale): check Determinant() first.
    UiAffine Inverse() const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // True when the map keeps axis-aligned rectangles axis-aligned.
    bool IsAxisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }
};

}  // namespace engine
