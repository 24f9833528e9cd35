#pragma once
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Mix-in interfaces a Component implements to receive pointer and selection events.
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Sent to the drag target on press, before any drag starts (a scroll view stops its inertia).
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// Called every frame on the selected object (keyboard handling of input fields).
struct IUpdateSelectedHandler {
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected() = 0;
};

// Dispatch helpers: events go to every live, enabled component of one object that implements
// the handler, each call contained so that one throwing handler does not stop the others.
namespace ui_events {

template <typename Handler>
bool HasHandler(const GameObject& go) {
    if (go.IsDestroyRequested() || !go.activeInHierarchy()) return false;
    for (auto& c : go.components())
        if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled() && !c->IsDestroyRequested()) return true;
    return false;
}

// Runs fn(handler) on the handlers of go; returns whether any existed.
template <typename Handler, typename Fn>
bool Execute(GameObject* go, std::string_view what, Fn&& fn) {
    if (!go || !HasHandler<Handler>(*go)) return false;
    Ref<GameObject> alive(go);
    // Snapshot: a handler may add components while we run.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c || !alive || !c->isActiveAndEnabled() || c->IsDestroyRequested()) continue;
        auto* h = dynamic_cast<Handler*>(c);
        Guarded(fmt::format("{} on '{}'", what, go->name()), [&] { fn(*h); });
    }
    return true;
}

// The nearest object from go upwards that has a handler (Unity-style event bubbling).
template <typename Handler>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent())
        if (HasHandler<Handler>(*g)) return g;
    return nullptr;
}

// Sends to the nearest handler up the chain; returns the object that received it.
template <typename Handler, typename Fn>
GameObject* ExecuteHierarchy(GameObject* go, std::string_view what, Fn&& fn) {
    GameObject* target = GetEventHandler<Handler>(go);
    if (target) Execute<Handler>(target, what, std::forward<Fn>(fn));
    return target;
}

}  // namespace ui_events
}  // namespace engine
