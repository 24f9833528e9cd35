#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace qm {

// The hand pointer: moves from a begin point to an end point over and over (the same point
// for a hint, so the hand rests on the object) until hidden.
class DragGuide : public engine::Component {
public:
    static constexpr const char* DRAG_GUIDE_TWEEN_ID = "69";
    float handGuideMoveTime = 1.5f;

    void ShowDragGuide(engine::Vec3 begin, engine::Vec3 end, bool circleEnd);
    void HideDragGuide();
    bool showingHandGuide() const { return showing_; }
    engine::GameObject* handGuide();

private:
    engine::Task Loop(engine::Vec3 begin, engine::Vec3 end);
    void StopLoop();

    engine::GameObject* hand_ = nullptr;
    engine::TaskId loop_ = 0;
    bool showing_ = false;
};

}  // namespace qm
