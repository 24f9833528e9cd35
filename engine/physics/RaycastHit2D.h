#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider2D;

// A ray's hit; false when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;  // distance over the ray's length (0 for an endless ray)
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
