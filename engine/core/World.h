#pragma once
#include <memory>
#include <vector>

#include "engine/core/LiveInstance.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;

// The object model of one running game: time, scenes, components and their hooks, tasks and
// deferred destroys. The newest live world is the current one; tests make a fresh one each.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();
    // Tells this world from any other, even one made later at the same address.
    uint64_t generation() const { return live_.generation(); }

    Time& time() { return time_; }
    SceneManager& scenes() { return scenes_; }
    TaskScheduler& tasks() { return tasks_; }

    // Frame phases, in the order the engine runs them.
    void BeginFrame(double realDelta);  // advance time, then run pending scene loads
    void RunStarts();
    void RunUpdates();
    void RunTasks() { tasks_.Resume(); }
    void RunLateUpdates();
    void FlushDestroys();

    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();

    // Defers Awake/OnEnable of everything created while at least one batch is open, so that
    // a scene or template is whole before its hooks run.
    class AwakeBatch {
    public:
        explicit AwakeBatch(World& w);
        ~AwakeBatch();
        AwakeBatch(const AwakeBatch&) = delete;
        AwakeBatch& operator=(const AwakeBatch&) = delete;

    private:
        World& world_;
    };

    void RequestDestroy(Object* object);
    // Destroys at once: OnDisable/OnDestroy of the subtree, then the objects themselves.
    void DestroyNow(GameObject* object);
    void DestroyNow(Component* component);

    size_t componentCount() const { return liveComponents_; }

private:
    friend class Component;
    friend class GameObject;
    void Register(Component* c);
    void Unregister(Component* c);
    void QueueSync(Component* c);
    void QueueStart(Component* c);
    void NotifyDestroySubtree(GameObject* go);
    void NotifyDestroy(Component* c);

    Time time_;
    TaskScheduler tasks_;
    SceneManager scenes_;
    std::vector<Component*> components_;
    size_t liveComponents_ = 0;
    bool compactPending_ = false;
    std::vector<Ref<Component>> startQueue_;
    int batchDepth_ = 0;
    std::vector<Ref<Component>> syncQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    LiveInstance<World> live_{this};
};

}  // namespace engine
