/*
 * Decides when a component's hooks run, by comparing the object's active state and the component's
 * own switch with what the hooks were last told. Because that record is kept, SyncActiveState can
 * be called again at any time without repeating a hook.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() {
    if (world_) world_->Unregister(this);
}

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return *world_; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    SyncActiveState();
}

TaskId Component::StartTask(Task task, std::string label) {
    if (!owner_->activeInHierarchy() || IsDestroyRequested()) {
        Log::Warning("task '{}' not started: {} is inactive", label, owner_->name());
        return 0;
    }
    return world_->tasks().Start(std::move(task), this, std::move(label));
}

void Component::StopTask(TaskId id) { world_->tasks().Stop(id); }
void Component::StopAllTasks() { world_->tasks().StopOwnedBy(this); }

void Component::SyncActiveState() {
    if (destroyNotified_) return;
    if (world_->batchDepth_ > 0) {
        world_->QueueSync(this);
        return;
    }
    bool goActive = owner_->activeInHierarchy();
    if (goActive && !awoken_) {
        awoken_ = true;
        Guarded("Awake", [&] { Awake(); });
        // Awake can change the object's state, so destruction and activity are both read again
        // before OnEnable is considered.
        if (destroyNotified_) return;
        goActive = owner_->activeInHierarchy();
    }
    bool want = goActive && enabled_;
    if (want && !enabledNotified_) {
        // Set before the hook runs, so a sync triggered inside OnEnable does not call it a second
        // time.
        enabledNotified_ = true;
        if (!started_) world_->QueueStart(this);
        Guarded("OnEnable", [&] { OnEnable(); });
    } else if (!want && enabledNotified_) {
        enabledNotified_ = false;
        Guarded("OnDisable", [&] { OnDisable(); });
    }
    // Disabling the component alone leaves its tasks running.
    if (!goActive) StopAllTasks();
}

}  // namespace engine
