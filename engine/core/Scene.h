/*
 * Keeps a named, numbered group of root objects and owns them, while each root owns its own
 * children.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

using SceneHandle = int;

// A set of root objects loaded together and unloaded together.
class Scene {
public:
    Scene(std::string name, SceneHandle handle) : name_(std::move(name)), handle_(handle) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    SceneHandle handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t rootCount() const { return roots_.size(); }

private:
    friend class GameObject;
    friend class SceneManager;
    std::string name_;
    SceneHandle handle_;
    // Still false while the scene's builder runs; SceneManager sets it afterwards and clears it
    // once the roots are destroyed, before sceneUnloaded is raised.
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
