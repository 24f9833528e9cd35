#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;
class World;

// A node of a scene: name, active flag, layer, parent and children, components.
class GameObject final : public Object {
public:
    // Creates an object under parent, or as a root of the world's active scene.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    static GameObject* Create(std::string name, GameObject* parent, World& world);
    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    Scene* scene() const;

    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
        return out;
    }
    // Depth-first, self first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // Self first, then up the parents.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const { return children_[i].get(); }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Reparents; nullptr makes it a root of its scene. Keeps the world position if asked.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(SIZE_MAX); }
    // Finds a descendant by a "a/b/c" path of child names.
    GameObject* Find(std::string_view path) const;
    bool IsChildOf(const GameObject* ancestor) const;

    // Moves this root object to the persistent scene so that it survives single-mode loads.
    void MarkPersistent();

    // Deferred destroy of a GameObject or a Component, at the end of the frame.
    static void Destroy(Object* object);

private:
    friend class World;
    friend class Scene;
    friend class SceneManager;
    GameObject(std::string name, World& world);
    void Attach(std::unique_ptr<Component> c);
    void SyncSubtree();
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren(out, includeInactive);
    }
    std::unique_ptr<GameObject> DetachFromOwner();
    void AdoptInto(std::unique_ptr<GameObject> self, GameObject* newParent, Scene* rootScene, size_t index);

    World* world_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
};

template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
