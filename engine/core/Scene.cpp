/*
 * Snapshots a scene's roots as raw pointers, skipping those awaiting destruction.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    // An upper bound, since skipped roots add nothing.
    out.reserve(roots_.size());
    for (auto& r : roots_)
        if (!r->IsDestroyRequested()) out.push_back(r.get());
    return out;
}

}  // namespace engine
