#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Shape2D.h"

namespace engine {

class Physics2D;

// Base of the 2D colliders. Enabled colliders are known to the current Physics2D and found by
// its queries. The world shape follows the transform's position and scale (rotation is not
// modelled: shapes stay axis-aligned).
class Collider2D : public Component {
public:
    ~Collider2D() override;

    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset) { offset_ = offset; }
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

    virtual Shape2D worldShape() const = 0;
    bool OverlapPoint(Vec2 worldPoint) const { return worldShape().Contains(worldPoint); }
    Rect bounds() const { return worldShape().Bounds(); }
    bool Overlaps(const Collider2D& other) const { return worldShape().Overlaps(other.worldShape()); }

    // Order of registration with Physics2D: later ones win ties in the draw order.
    uint64_t registrationOrder() const { return registrationOrder_; }
    bool registered() const { return physics_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The offset point in world space and the scale the shape is stretched by.
    Vec2 worldCenter() const;
    Vec2 worldScale() const;

private:
    friend class Physics2D;
    Physics2D* physics_ = nullptr;
    uint64_t registrationOrder_ = 0;
    Vec2 offset_;
    bool isTrigger_ = false;
};

}  // namespace engine
