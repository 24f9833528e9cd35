#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

// Visits every active object of the world depth-first in hierarchy order: loaded scenes in
// load order, then the persistent scene.
template <typename Fn>
void VisitActiveObjects(GameObject& object, Fn& fn) {
    if (!object.activeSelf() || object.IsDestroyRequested()) return;
    fn(object);
    for (auto& child : object.children()) VisitActiveObjects(*child, fn);
}

template <typename Fn>
void VisitActiveObjects(World& world, Fn&& fn) {
    for (Scene* scene : world.scenes().LoadedScenes())
        for (auto& root : scene->roots()) VisitActiveObjects(*root, fn);
    for (auto& root : world.scenes().PersistentScene().roots()) VisitActiveObjects(*root, fn);
}

}  // namespace engine
