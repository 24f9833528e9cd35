#pragma once
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;

// Turns the engine's pointers and keys into UI events: raycasts the canvases top-down and
// sends press, release, click, drag, scroll and hover to the handlers up the hit object's
// chain. One enabled event system per engine is current.
class EventSystem : public Component {
public:
    // The enabled event system of the current world, or null.
    static EventSystem* current();

    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels < 0 ? 0 : pixels; }

    // Hits under a screen point (pixels, origin bottom-left), top-most first.
    std::vector<RaycastResult> RaycastAll(Vec2 screenPos) const;
    bool IsPointerOverGameObject(Vec2 screenPos) const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Moves the selection, sending deselect to the old object and select to the new one.
    void SetSelectedGameObject(GameObject* go);
    bool alreadySelecting() const { return selecting_; }

    // Pointers currently pressed or hovering, by id.
    const PointerEventData* pointerData(int pointerId) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct PointerSample {
        int id = 0;
        Vec2 position;
        bool pressed = false;
        bool released = false;
    };
    std::vector<PointerSample> SamplePointers() const;
    void Process();
    void ReleaseAllPointers();
    void ProcessPointer(const PointerSample& sample);
    void ProcessPress(PointerEventData& data, GameObject* hit);
    void ProcessRelease(PointerEventData& data, GameObject* hit);
    void ProcessDrag(PointerEventData& data);
    void ProcessScroll();
    void ProcessKeyboard();
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void CancelPointer(PointerEventData& data);
    // Up, then a click when the release lands on the pressed handler, then the end of a drag.
    void EndPress(PointerEventData& data, GameObject* clickHandler);
    void DeselectIfSelectionChanged(GameObject* hit);
    void SelectNextInputField();

    int pixelDragThreshold_ = 10;
    std::map<int, PointerEventData> pointers_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
    bool processing_ = false;
};

}  // namespace engine
