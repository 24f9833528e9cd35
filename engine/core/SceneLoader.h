#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class World;

enum class LoadSceneMode { Single, Additive };

// Builds scenes from registered builder functions and loads and unloads them on frame
// boundaries: a load requested during frame N completes at the start of frame N+1 and raises
// sceneLoaded then.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(World& world);
    ~SceneManager();

    void RegisterBuilder(const std::string& name, Builder builder);
    bool HasBuilder(const std::string& name) const;

    // Queues a load. An unknown name logs an error, loads nothing and returns false.
    bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Queues an unload; the scene's objects go at the start of the next frame.
    void UnloadSceneAsync(SceneHandle handle);

    Scene* Find(SceneHandle handle) const;
    Scene* FindByName(const std::string& name) const;
    Scene& ActiveScene();
    void SetActiveScene(Scene& scene);
    Scene& PersistentScene() { return *persistent_; }
    // Loaded scenes in load order, the persistent scene excluded.
    std::vector<Scene*> LoadedScenes() const;
    size_t PendingCount() const { return pending_.size(); }

    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;

    // Runs the loads and unloads queued before this frame. Called by the world.
    void ProcessPending();
    // Destroys every scene, the persistent one included.
    void UnloadAll();

private:
    struct Pending {
        enum class Kind { Load, Unload } kind;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        SceneHandle handle = 0;
    };
    void DoLoad(const Pending& p);
    void DoUnload(Scene& scene);

    World& world_;
    std::map<std::string, Builder> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<Pending> pending_;
    SceneHandle nextHandle_ = 1;
};

}  // namespace engine
