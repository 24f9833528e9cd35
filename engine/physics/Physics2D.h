#pragma once

namespace engine {
// 2D collider queries over the active colliders.
class Physics2D {
public:
    Physics2D() = default;
};
}  // namespace engine
