/*
 * Keeps one pump component alive that drains MainThreadDispatcher on every Update. Ensure creates
 * it, and Awake registers it in Current() and marks its thread as the main one.
 */
#include "analytics/MainThreadPump.h"

#include "analytics/MainThreadDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace qm {

namespace {
engine::Ref<MainThreadPump>& Current() {
    static engine::Ref<MainThreadPump> pump;  // reads null once its world is gone
    return pump;
}
}  // namespace

void MainThreadPump::Ensure() {
    // Does nothing without a current world, so a later call has to make the pump.
    if (Current() || !engine::World::CurrentOrNull()) return;
    auto* object = engine::GameObject::Create("MainThreadPump");
    object->MarkPersistent();
    object->AddComponent<MainThreadPump>();
}

void MainThreadPump::Awake() {
    // A second pump removes itself and leaves the registered one in place.
    if (Current() && Current().get() != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Current() = this;
    MainThreadDispatcher::MarkMainThread();
}

void MainThreadPump::Update() {
    MainThreadDispatcher::Drain();
}

}  // namespace qm
