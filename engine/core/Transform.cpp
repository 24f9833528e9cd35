/*
 * Converts points, positions, scales and rotations between an object's own space and the world by
 * walking up its chain of parents. Nothing is cached, so a change to any parent shows in the next
 * read, and each read costs one step per level. Going out, a level scales, rotates, then offsets;
 * coming in, the same steps are undone in reverse.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// With scale 2, rotation 90 and position (5, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), then
// (0, 2, 0), then (5, 2, 0).
Vec3 ApplyLocal(const Transform& t, Vec3 p) {
    Vec3 s = t.localScale();
    float x = p.x * s.x, y = p.y * s.y;
    float r = t.localRotation() * mathf::kDeg2Rad;
    if (r != 0) {
        float c = std::cos(r), sn = std::sin(r);
        float rx = x * c - y * sn, ry = x * sn + y * c;
        x = rx;
        y = ry;
    }
    Vec3 lp = t.localPosition();
    return {x + lp.x, y + lp.y, p.z * s.z + lp.z};
}

Vec3 UndoLocal(const Transform& t, Vec3 p) {
    Vec3 lp = t.localPosition();
    float x = p.x - lp.x, y = p.y - lp.y, z = p.z - lp.z;
    float r = t.localRotation() * mathf::kDeg2Rad;
    if (r != 0) {
        float c = std::cos(-r), sn = std::sin(-r);
        float rx = x * c - y * sn, ry = x * sn + y * c;
        x = rx;
        y = ry;
    }
    Vec3 s = t.localScale();
    // An axis scaled to 0 has lost its coordinate, so it yields 0 rather than a division by zero.
    return {s.x != 0 ? x / s.x : 0, s.y != 0 ? y / s.y : 0, s.z != 0 ? z / s.z : 0};
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const Transform* t = this; t; t = t->parent()) p = ApplyLocal(*t, p);
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    // The recursion reaches the root first, so the outermost level is undone before this one.
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    return UndoLocal(*this, inParent);
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    // localPosition_ is already in the parent's space; starting at this transform would apply its
    // own scale and rotation to it.
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent(); t; t = t->parent()) s = Vec3::Scale(s, t->localScale());
    return s;
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const Transform* t = parent(); t; t = t->parent()) r += t->localRotation();
    return r;
}

}  // namespace engine
