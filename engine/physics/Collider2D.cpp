/*
 * Ties a collider's place in the current Physics2D to its enabled state and puts its shape in
 * world space. Physics2D itself sets and clears physics_, so null means not registered.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"

namespace engine {

Collider2D::~Collider2D() {
    // Physics2D holds plain pointers, so leaving its list here keeps it from dangling.
    if (physics_) physics_->Unregister(this);
}

void Collider2D::OnEnable() {
    if (Physics2D* p = Physics2D::CurrentOrNull())
        p->Register(this);
    else
        Log::Error("Collider2D on '{}': no physics to register with", gameObject().name());
}

void Collider2D::OnDisable() {
    if (physics_) physics_->Unregister(this);
}

Vec2 Collider2D::worldCenter() const { return transform().TransformPoint(Vec3(offset_)).xy(); }

// A mirrored scale of -2 stretches by 2, so sizes stay non-negative.
Vec2 Collider2D::worldScale() const {
    Vec3 s = transform().lossyScale();
    return {std::fabs(s.x), std::fabs(s.y)};
}

}  // namespace engine
