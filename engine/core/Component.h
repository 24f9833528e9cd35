#pragma once
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Behaviour attached to a GameObject. Hooks run on the main thread; an exception thrown
// from one ends only that call and is logged.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabledNotified_; }

    template <typename T>
    T* GetComponent() const;

    // Starts a task owned by this component: it stops when the component is destroyed or
    // its object becomes inactive.
    TaskId StartTask(Task task, std::string label = {});
    void StopTask(TaskId id);
    void StopAllTasks();

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    bool started() const { return started_; }
    bool awoken() const { return awoken_; }

private:
    friend class GameObject;
    friend class World;
    // Brings Awake/OnEnable/OnDisable in line with the object's active state.
    void SyncActiveState();

    GameObject* owner_ = nullptr;
    World* world_ = nullptr;
    size_t slot_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;
    bool destroyNotified_ = false;
};

}  // namespace engine

// GetComponent's body needs the whole GameObject.
#include "engine/core/GameObject.h"
