/*
 * Keeps the list of registered colliders and answers overlap and ray queries by walking it.
 * Queries go through Collect, which filters by trigger, layer and shape, sorts topmost first and
 * cuts to the limit; RaycastAll then reorders its hits by distance. The list holds plain pointers,
 * so a collider must unregister before it dies, and a world that dies first clears the colliders'
 * pointers back to it.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// Larger draws on top: sorting layer, sorting order, nearer (smaller z), later registered.
struct DrawKey {
    int sortingLayer = 0;
    int sortingOrder = 0;
    // Negated so that nearer compares larger: z -1 gives 1, which beats z 2 with -2.
    float negZ = 0;
    uint64_t registration = 0;
    // The tuple refers to the key's own fields, so it must not outlive the key.
    auto Tie() const { return std::tie(sortingLayer, sortingOrder, negZ, registration); }
};

DrawKey KeyOf(const Collider2D& c) {
    DrawKey k;
    // A collider without a SpriteRenderer ranks as sorting layer 0, order 0.
    if (const auto* r = c.gameObject().GetComponent<SpriteRenderer>()) {
        k.sortingLayer = r->sortingLayer();
        k.sortingOrder = r->sortingOrder();
    }
    k.negZ = -c.transform().position().z;
    k.registration = c.registrationOrder();
    return k;
}

void Truncate(std::vector<Collider2D*>& v, size_t maxResults) {
    if (v.size() > maxResults) v.resize(maxResults);
}

}  // namespace

Physics2D::Physics2D() = default;

Physics2D::~Physics2D() {
    // Colliders that outlive this world would otherwise call Unregister on it from their
    // destructors.
    for (Collider2D* c : colliders_) c->physics_ = nullptr;
}

Physics2D* Physics2D::CurrentOrNull() { return LiveInstance<Physics2D>::Newest(); }

void Physics2D::Register(Collider2D* collider) {
    // Registering again with the same world changes nothing, so the collider keeps its order
    // number.
    if (!collider || collider->physics_ == this) return;
    if (collider->physics_) collider->physics_->Unregister(collider);
    collider->physics_ = this;
    // The number is new on each registration, so a collider that is disabled and enabled again
    // wins ties against those registered before.
    collider->registrationOrder_ = nextRegistration_++;
    colliders_.push_back(collider);
}

void Physics2D::Unregister(Collider2D* collider) {
    if (!collider || collider->physics_ != this) return;
    std::erase(colliders_, collider);
    collider->physics_ = nullptr;
}

bool Physics2D::DrawnAbove(const Collider2D& a, const Collider2D& b) { return KeyOf(a).Tie() > KeyOf(b).Tie(); }

// Builds each key once up front, since a key needs a component lookup and the sort compares many
// times. Registration numbers differ within a world, so its colliders never tie.
void Physics2D::SortTopmostFirst(std::vector<Collider2D*>& colliders) const {
    std::vector<std::pair<DrawKey, Collider2D*>> keyed;
    keyed.reserve(colliders.size());
    for (Collider2D* c : colliders) keyed.emplace_back(KeyOf(*c), c);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first.Tie() > b.first.Tie(); });
    for (size_t i = 0; i < keyed.size(); ++i) colliders[i] = keyed[i].second;
}

template <typename Pred>
std::vector<Collider2D*> Physics2D::Collect(int layerMask, bool withTriggers, size_t maxResults, Pred hits) const {
    std::vector<Collider2D*> out;
    if (maxResults == 0) return out;
    for (Collider2D* c : colliders_) {
        if (!withTriggers && c->isTrigger()) continue;
        if (!LayerMask::Contains(layerMask, c->gameObject().layer())) continue;
        if (hits(*c)) out.push_back(c);
    }
    // Sorting comes before the cut, so the limit drops the colliders drawn lowest and not those
    // found last.
    SortTopmostFirst(out);
    Truncate(out, maxResults);
    return out;
}

// With a limit of 1 the list holds just the topmost hit.
Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) const {
    auto all = OverlapPointAll(point, layerMask, 1);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask, size_t maxResults) const {
    return Collect(layerMask, queriesHitTriggers_, maxResults,
                   [&](const Collider2D& c) { return c.OverlapPoint(point); });
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int layerMask,
                                                     size_t maxResults) const {
    // A NaN radius fails this test as well; zero is allowed.
    if (!(radius >= 0)) {
        Log::Error("Physics2D.OverlapCircleAll: bad radius {}", radius);
        return {};
    }
    Shape2D probe = Shape2D::Circle(center, radius);
    return Collect(layerMask, queriesHitTriggers_, maxResults,
                   [&](const Collider2D& c) { return c.worldShape().Overlaps(probe); });
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, int layerMask, size_t maxResults) const {
    if (!(size.x >= 0 && size.y >= 0)) {
        Log::Error("Physics2D.OverlapBoxAll: bad size ({}, {})", size.x, size.y);
        return {};
    }
    Shape2D probe = Shape2D::Box(center, size);
    return Collect(layerMask, queriesHitTriggers_, maxResults,
                   [&](const Collider2D& c) { return c.worldShape().Overlaps(probe); });
}

int Physics2D::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::vector<Collider2D*>& results) const {
    Shape2D shape = collider.worldShape();
    // Collect is told to let every layer and triggers through because the filter decides both, so
    // queriesHitTriggers_ has no say here. Earlier contents of results are replaced.
    results = Collect(LayerMask::Everything, true, kNoLimit, [&](const Collider2D& c) {
        return &c != &collider && filter.Accepts(c) && c.worldShape().Overlaps(shape);
    });
    return static_cast<int>(results.size());
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                                size_t maxResults) const {
    float len = direction.Length();
    if (!(len > 0)) {
        Log::Error("Physics2D.Raycast: zero direction");
        return {};
    }
    // With a unit direction, distances along the ray are in world units: (3, 4) has length 5 and
    // becomes (0.6, 0.8).
    Vec2 dir = direction / len;
    // A negative distance asks for a ray without an end.
    bool endless = distance < 0;
    float maxDistance = endless ? std::numeric_limits<float>::max() : distance;
    // No limit yet: Collect would cut by draw order and could lose the nearest hit.
    auto ordered = Collect(layerMask, queriesHitTriggers_, kNoLimit, [&](const Collider2D& c) {
        return c.worldShape().Raycast(origin, dir, maxDistance).has_value();
    });
    std::vector<RaycastHit2D> out;
    for (Collider2D* c : ordered) {
        // The same ray already hit this shape in the filter above, so h holds a value.
        auto h = c->worldShape().Raycast(origin, dir, maxDistance);
        RaycastHit2D hit;
        hit.collider = c;
        hit.point = h->point;
        hit.normal = h->normal;
        hit.distance = h->distance;
        // A hit at 2.5 on a ray of 10 gives 0.25. Endless rays have no length to compare with and
        // a zero length cannot divide, so both give 0.
        hit.fraction = endless || distance == 0 ? 0 : h->distance / distance;
        out.push_back(hit);
    }
    // Already topmost first, so a stable sort by distance keeps that for equal distances.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    if (out.size() > maxResults) out.resize(maxResults);
    return out;
}

// The limit of 1 is applied after the distance sort, so this is the nearest hit, and the topmost
// among equally near ones. A miss gives a default RaycastHit2D.
RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) const {
    auto hits = RaycastAll(origin, direction, distance, layerMask, 1);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

}  // namespace engine
