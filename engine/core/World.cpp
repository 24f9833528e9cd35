/*
 * Drives component hooks through the phases of a frame and carries out destroys once it is safe to
 * change the lists. Components sit in one flat list, each remembering its slot; one that leaves
 * turns its slot to null, and FlushDestroys closes the gaps later, so loops over the list can go
 * on while hooks run. Sync, start and destroy requests wait in queues of Ref, which read as null
 * once their object is gone. A component is updated only after its Start has been run and while it
 * is enabled.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

World::World() : tasks_(time_), scenes_(*this) {}

World::~World() {
    // Tasks end before the scenes unload, so no coroutine outlives the scene objects it works
    // with.
    tasks_.Clear();
    scenes_.UnloadAll();
}

World& World::Current() {
    World* current = CurrentOrNull();
    if (!current) throw std::logic_error("no world exists");
    return *current;
}

World* World::CurrentOrNull() { return LiveInstance<World>::Newest(); }

void World::BeginFrame(double realDelta) {
    time_.Advance(realDelta);
    scenes_.ProcessPending();
}

void World::Register(Component* c) {
    c->slot_ = components_.size();
    components_.push_back(c);
    ++liveComponents_;
}

void World::Unregister(Component* c) {
    // The slot must still hold this component; otherwise a repeated call could clear another's
    // entry and lower the count twice.
    if (c->slot_ < components_.size() && components_[c->slot_] == c) {
        components_[c->slot_] = nullptr;
        --liveComponents_;
        compactPending_ = true;
    }
}

void World::QueueSync(Component* c) { syncQueue_.emplace_back(c); }
void World::QueueStart(Component* c) { startQueue_.emplace_back(c); }

World::AwakeBatch::AwakeBatch(World& w) : world_(w) { ++world_.batchDepth_; }

World::AwakeBatch::~AwakeBatch() {
    // Only the outermost batch runs the queue. It is moved out first, since hooks may create
    // components that add to syncQueue_ during the loop.
    if (--world_.batchDepth_ > 0) return;
    auto queue = std::move(world_.syncQueue_);
    world_.syncQueue_.clear();
    for (auto& c : queue)
        if (c) c->SyncActiveState();
}

void World::RunStarts() {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
        Component* c = ref.get();
        // A component that is not enabled here leaves the queue without a Start and must be queued
        // again to get one.
        if (!c || c->started_ || !c->enabledNotified_) continue;
        // Set before the hook, so a second queue entry for the same component is skipped.
        c->started_ = true;
        Guarded("Start", [&] { c->Start(); });
    }
}

void World::RunUpdates() {
    // The count is fixed up front, so components registered by a hook are not visited in this
    // pass. Access by index stays valid when the list reallocates.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabledNotified_) Guarded("Update", [&] { c->Update(); });
    }
}

void World::RunLateUpdates() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabledNotified_) Guarded("LateUpdate", [&] { c->LateUpdate(); });
    }
}

void World::RequestDestroy(Object* object) {
    if (!object || object->IsDestroyRequested()) return;
    destroyQueue_.emplace_back(object);
    object->MarkDestroyRequested();
}

void World::FlushDestroys() {
    // Destroy hooks may request more destroys; run until quiet.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : queue) {
            Object* o = ref.get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyNow(c);
        }
    }
    if (compactPending_) {
        // Slots must be renumbered after the erase: [A, null, C] becomes [A, C], and C moves from
        // slot 2 to 1.
        std::erase(components_, nullptr);
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
        compactPending_ = false;
    }
}

void World::NotifyDestroy(Component* c) {
    if (c->destroyNotified_) return;
    if (c->enabledNotified_) {
        // Cleared before the hook runs, so a nested destroy of the same component does not call
        // OnDisable again.
        c->enabledNotified_ = false;
        Guarded("OnDisable", [&] { c->OnDisable(); });
    }
    c->destroyNotified_ = true;
    tasks_.StopOwnedBy(c);
    // A component that never awoke gets no OnDestroy, which keeps the two hooks paired.
    if (c->awoken_) Guarded("OnDestroy", [&] { c->OnDestroy(); });
}

void World::NotifyDestroySubtree(GameObject* go) {
    // The sizes are read again at each step, because a hook may add components or children while
    // the subtree is being notified.
    for (size_t i = 0; i < go->components_.size(); ++i) NotifyDestroy(go->components_[i].get());
    for (size_t i = 0; i < go->children_.size(); ++i) NotifyDestroySubtree(go->children_[i].get());
}

void World::DestroyNow(GameObject* go) {
    if (!go) return;
    Ref<GameObject> ref(go);
    NotifyDestroySubtree(go);
    // A destroy hook may have destroyed it already.
    if (!ref) return;
    auto self = go->DetachFromOwner();
    self.reset();
}

void World::DestroyNow(Component* c) {
    if (!c) return;
    Ref<Component> ref(c);
    NotifyDestroy(c);
    if (!ref) return;
    GameObject* go = c->owner_;
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void World::BroadcastApplicationPause(bool paused) {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->enabledNotified_)
            Guarded("OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

// Disabled components hear about quitting too, as long as they have awoken; a pause reaches only
// enabled ones.
void World::BroadcastApplicationQuit() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->awoken_)
            Guarded("OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

}  // namespace engine
