#include "services/Tutorial/BubbleTail.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace qm {

void BubbleTail::PointAt(engine::GameObject& target) {
    target_ = &target;
    Follow(target);
}

void BubbleTail::LateUpdate() {
    if (const engine::GameObject* target = target_.get()) Follow(*target);
}

void BubbleTail::Follow(const engine::GameObject& target) {
    auto* bubble = gameObject().GetComponent<engine::RectTransform>();
    const auto* goal = target.GetComponent<engine::RectTransform>();
    if (!bubble || !goal) return;
    const auto corners = goal->GetWorldCorners();  // lower-left, upper-left, upper-right, lower-right
    const engine::Vec2 topMiddle{(corners[1].x + corners[2].x) / 2, (corners[1].y + corners[2].y) / 2};
    const engine::Rect own = bubble->rect();
    const engine::Vec2 tipNow =
        bubble->LocalToCanvas().Apply({own.x + tip.x * own.width, own.y + tip.y * own.height});
    // The anchored position lives in the parent's space: carry the canvas-space step there.
    engine::UiAffine toParent;
    if (const engine::GameObject* parent = gameObject().parent())
        if (const auto* parentRect = parent->GetComponent<engine::RectTransform>()) {
            const engine::UiAffine up = parentRect->LocalToCanvas();
            if (up.Determinant() == 0) return;
            toParent = up.Inverse();
        }
    const engine::Vec2 step = toParent.Apply(topMiddle) - toParent.Apply(tipNow);
    // In place already: no write, so the layout is not marked changed every frame.
    constexpr float kSettled = 0.01f;
    if (std::fabs(step.x) < kSettled && std::fabs(step.y) < kSettled) return;
    bubble->SetAnchoredPosition(bubble->anchoredPosition() + step);
}

}  // namespace qm
