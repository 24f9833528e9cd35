#pragma once
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Position, scale and rotation (degrees about z) of an object relative to its parent.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    // Product of the scales up the chain (exact when no parent is rotated).
    Vec3 lossyScale() const;
    float rotation() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

private:
    GameObject& owner_;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
};

}  // namespace engine
