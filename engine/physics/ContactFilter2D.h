#pragma once
#include "engine/physics/LayerMask.h"

namespace engine {

class Collider2D;

// Which colliders a query keeps: by layer (when useLayerMask) and whether triggers count.
struct ContactFilter2D {
    bool useLayerMask = false;
    int layerMask = LayerMask::Everything;
    bool useTriggers = true;

    static ContactFilter2D NoFilter() { return {}; }
    ContactFilter2D& SetLayerMask(int mask) {
        useLayerMask = true;
        layerMask = mask;
        return *this;
    }
    bool Accepts(const Collider2D& collider) const;
};

}  // namespace engine
