/*
 * Maintains the object tree, in which a parent's child list or a scene's root list owns each
 * object. An object in the tree has either parent_ or scene_ set, not both, and DetachFromOwner
 * followed by AdoptInto is how it moves between lists. Activity is inherited from ancestors, so a
 * change to it walks the subtree and lets each component catch up. Destroy hands the request to
 * the world instead of deleting in place.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name, World& world) : world_(&world), transform_(*this) {
    SetName(std::move(name));
}

GameObject::~GameObject() {
    // Children first, then components, so that nothing outlives what it points at.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    // A child joins its parent's world; only an object without a parent falls back to the current
    // one.
    return Create(std::move(name), parent, parent ? parent->world() : World::Current());
}

GameObject* GameObject::Create(std::string name, GameObject* parent, World& world) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name), world));
    GameObject* raw = go.get();
    if (parent) {
        raw->AdoptInto(std::move(go), parent, nullptr, SIZE_MAX);
    } else {
        raw->AdoptInto(std::move(go), nullptr, &world.scenes().ActiveScene(), SIZE_MAX);
    }
    return raw;
}

// Only a root holds scene_, so the answer comes from the topmost ancestor.
Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // Both pointers must be set before the sync below, which reads them and may run Awake and
    // OnEnable.
    c->owner_ = this;
    c->world_ = world_;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    world_->Register(raw);
    raw->SyncActiveState();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    SyncSubtree();
}

void GameObject::SyncSubtree() {
    // Index loops: hooks may add components or children while we walk.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->SyncActiveState();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->SyncSubtree();
}

// The caller receives ownership, and dropping the result would destroy the object. Both links are
// cleared, so a caller that needs the old parent or scene must read them first.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    scene_ = nullptr;
    return self;
}

void GameObject::AdoptInto(std::unique_ptr<GameObject> self, GameObject* newParent, Scene* rootScene,
                           size_t index) {
    auto& list = newParent ? newParent->children_ : rootScene->roots_;
    parent_ = newParent;
    scene_ = newParent ? nullptr : rootScene;
    // SIZE_MAX therefore means "append".
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Without this test the object would end up owning itself, and walks up parent_ would never
    // finish.
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Log::Error("SetParent: {} cannot become a child of its own descendant", name());
        return;
    }
    Vec3 worldPos = transform_.position();
    bool wasActive = activeInHierarchy();
    // An object moved to the top level becomes a root of the scene it already belonged to through
    // its ancestors.
    Scene* home = scene();
    auto self = DetachFromOwner();
    AdoptInto(std::move(self), newParent, newParent ? nullptr : home, SIZE_MAX);
    if (worldPositionStays) transform_.SetPosition(worldPos);
    // Hooks run last, once the object is back in the tree, and only if the move changed its
    // activity.
    if (wasActive != activeInHierarchy()) SyncSubtree();
}

size_t GameObject::SiblingIndex() const {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

// The index counts positions with this object taken out: in A, B, C, moving A to 1 gives B, A, C.
void GameObject::SetSiblingIndex(size_t index) {
    GameObject* p = parent_;
    Scene* s = scene_;
    auto self = DetachFromOwner();
    AdoptInto(std::move(self), p, s, index);
}

// Follows one child name per step: "a/b" looks for "a", then for "b" inside it. The first child
// with a matching name is taken and later namesakes are not tried. An empty path returns this
// object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name() == part) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = parent_; g; g = g->parent_)
        if (g == ancestor) return true;
    return false;
}

void GameObject::MarkPersistent() {
    if (parent_) {
        Log::Warning("MarkPersistent only works on root objects ({})", name());
        return;
    }
    Scene& persistent = world_->scenes().PersistentScene();
    if (scene_ == &persistent) return;
    // No sync is needed: a root's activity does not depend on which scene holds it.
    auto self = DetachFromOwner();
    AdoptInto(std::move(self), nullptr, &persistent, SIZE_MAX);
}

void GameObject::Destroy(Object* object) {
    if (!object) return;
    World* w = nullptr;
    if (auto* go = dynamic_cast<GameObject*>(object)) w = go->world_;
    else if (auto* c = dynamic_cast<Component*>(object)) w = &c->world();
    // An object that is neither a GameObject nor a Component has no world here and is left alone.
    if (w) w->RequestDestroy(object);
}

}  // namespace engine
