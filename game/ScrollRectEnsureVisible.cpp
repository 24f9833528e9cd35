/*
 * Works out the normalised scroll position that brings an item to the middle of the mask, then
 * moves the ScrollRect on the same object there, either at once or by a tween. Both ways take
 * their destination from GetScrollTargetPos. The tweened way keeps one tween and one waiting
 * callback, so a new request ends the earlier pair before it starts its own.
 */
#include "game/ScrollRectEnsureVisible.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace qm {

engine::ScrollRect* ScrollRectEnsureVisible::Scroll() { return GetComponent<engine::ScrollRect>(); }

void ScrollRectEnsureVisible::Reset() {
    auto* scroll = Scroll();
    maskTransform = scroll && scroll->viewport() ? scroll->viewport() : GetComponent<engine::RectTransform>();
}

engine::Vec2 ScrollRectEnsureVisible::GetWidgetWorldPoint(const engine::RectTransform& target) {
    const auto corners = target.GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

engine::Vec2 ScrollRectEnsureVisible::GetScrollTargetPos(engine::RectTransform& target) {
    auto* scroll = Scroll();
    if (!scroll || !scroll->content()) return {};
    if (!maskTransform) Reset();
    auto* list = GetComponent<engine::RectTransform>();
    const engine::Vec2 item = GetWidgetWorldPoint(target);
    const engine::Vec2 mask = GetWidgetWorldPoint(*maskTransform);
    // The item's world point already reflects the current scroll, so the offset is applied to the
    // present position. At x 0.5, with content 1000 wide, a view of 400 and an item 150 right of
    // the mask's centre, x becomes 0.5 + 150 / 600 = 0.75.
    engine::Vec2 pos = scroll->normalizedPosition();
    const engine::Rect content = scroll->content()->rect();
    const engine::Rect view = list ? list->rect() : content;
    // An axis whose content fits the view keeps its position, which also keeps the divisor above
    // zero.
    if (scroll->horizontal() && content.width > view.width) pos.x -= (mask.x - item.x) / (content.width - view.width);
    if (scroll->vertical() && content.height > view.height) pos.y -= (mask.y - item.y) / (content.height - view.height);
    // Items near an end cannot be centred without scrolling past it: 1.2 becomes 1.
    if (scroll->movementType() != engine::MovementType::Unrestricted) {
        pos.x = std::clamp(pos.x, 0.0f, 1.0f);
        pos.y = std::clamp(pos.y, 0.0f, 1.0f);
    }
    return pos;
}

void ScrollRectEnsureVisible::CenterOnItem(engine::RectTransform& target) {
    if (auto* scroll = Scroll()) scroll->SetNormalizedPosition(GetScrollTargetPos(target));
}

void ScrollRectEnsureVisible::TweenCenterOnItem(engine::RectTransform& target, float tweenSpeed,
                                                std::function<void()> onDone) {
    auto* scroll = Scroll();
    if (!scroll) {
        if (onDone) onDone();
        return;
    }
    const engine::Vec2 to = GetScrollTargetPos(target);
    const engine::Vec2 from = scroll->normalizedPosition();
    const float distance = std::hypot(to.x - from.x, to.y - from.y);
    if (tween_.IsActive()) tween_.Kill();
    // A scroll cut short by a newer one still ends its caller's wait: the caller (a found
    // object's stars) would otherwise wait for good.
    if (auto superseded = std::exchange(pendingDone_, nullptr)) superseded();
    // Speed-based: normalised units per second.
    const float duration = tweenSpeed > 0 ? distance / tweenSpeed : 0;
    // Already there, or no positive speed: jump and call back before returning. Otherwise a
    // distance of 0.5 at speed 2 takes 0.25 s.
    if (duration <= 0) {
        scroll->SetNormalizedPosition(to);
        if (onDone) onDone();
        return;
    }
    tween_ = engine::Tween::Scroll(*scroll, to, duration).SetTarget(this);
    pendingDone_ = std::move(onDone);
    tween_.OnComplete([this] {
        // Emptied before the call, so a callback that starts another scroll is not run a second
        // time.
        if (auto done = std::exchange(pendingDone_, nullptr)) done();
    });
}

}  // namespace qm
