#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace qm {

// Centres an item of the scroll list on this object in its visible area, at once or animated.
class ScrollRectEnsureVisible : public engine::Component {
public:
    engine::RectTransform* maskTransform = nullptr;  // null: the list's viewport, else its own rect

    void CenterOnItem(engine::RectTransform& target);
    void TweenCenterOnItem(engine::RectTransform& target, float tweenSpeed, std::function<void()> onDone);
    // The normalised scroll position that centres target.
    engine::Vec2 GetScrollTargetPos(engine::RectTransform& target);
    // The centre of a rectangle in canvas space.
    static engine::Vec2 GetWidgetWorldPoint(const engine::RectTransform& target);
    void Reset();

private:
    engine::ScrollRect* Scroll();
    engine::TweenHandle tween_;
    std::function<void()> pendingDone_;  // the running tween's caller, told when it ends or is cut short
};

}  // namespace qm
