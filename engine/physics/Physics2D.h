#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/LiveInstance.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;

// 2D queries over the enabled colliders. Results come topmost drawn first: the collider's
// SpriteRenderer by higher sorting layer, then higher sorting order (none counts as 0, 0),
// then smaller world z, then the later registered. The newest instance is the current one.
class Physics2D {
public:
    static constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

    Physics2D();
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    static Physics2D* CurrentOrNull();

    void Register(Collider2D* collider);
    void Unregister(Collider2D* collider);
    size_t colliderCount() const { return colliders_.size(); }

    LayerTable& layers() { return layers_; }
    const LayerTable& layers() const { return layers_; }

    // Whether point, ray, circle and box queries see trigger colliders.
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    Collider2D* OverlapPoint(Vec2 point, int layerMask = LayerMask::Everything) const;
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = LayerMask::Everything,
                                             size_t maxResults = kNoLimit) const;
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = LayerMask::Everything,
                                              size_t maxResults = kNoLimit) const;
    std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, int layerMask = LayerMask::Everything,
                                           size_t maxResults = kNoLimit) const;
    // Colliders other than collider that overlap it and pass filter; replaces results and
    // returns their count.
    int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                        std::vector<Collider2D*>& results) const;

    // The nearest hit along the ray (ties: topmost drawn). A ray starting inside a collider
    // hits it at distance 0. distance < 0 means endless.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = -1,
                         int layerMask = LayerMask::Everything) const;
    // Every hit, nearest first.
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = -1,
                                         int layerMask = LayerMask::Everything,
                                         size_t maxResults = kNoLimit) const;

    // True when a is drawn above b (the order of query results).
    static bool DrawnAbove(const Collider2D& a, const Collider2D& b);

private:
    template <typename Pred>
    std::vector<Collider2D*> Collect(int layerMask, bool withTriggers, size_t maxResults, Pred hits) const;
    void SortTopmostFirst(std::vector<Collider2D*>& colliders) const;

    std::vector<Collider2D*> colliders_;
    uint64_t nextRegistration_ = 1;
    LayerTable layers_;
    bool queriesHitTriggers_ = true;
    LiveInstance<Physics2D> live_{this};
};

}  // namespace engine
