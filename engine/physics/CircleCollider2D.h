#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle around the offset; the larger of the transform's x and y scales stretches it.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    Shape2D worldShape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
