/*
 * Checks a collider against the filter's trigger rule and then its layer mask; failing either one
 * rejects it.
 */
#include "engine/physics/ContactFilter2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace engine {

bool ContactFilter2D::Accepts(const Collider2D& collider) const {
    if (!useTriggers && collider.isTrigger()) return false;
    return !useLayerMask || LayerMask::Contains(layerMask, collider.gameObject().layer());
}

}  // namespace engine
