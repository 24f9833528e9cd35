/*
 * Moves a hand sprite from one point to another in an endless coroutine until it is hidden.
 * Showing and hiding both go through StopLoop, so at most one loop drives the hand at a time.
 */
#include "game/DragGuide.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"
#include "game/GameSkin.h"

namespace qm {

namespace {
// Above the picture and its objects.
constexpr int kHandOrder = 1000;
}  // namespace

// The hand is made on first use, as an inactive child of this object, and then reused.
engine::GameObject* DragGuide::handGuide() {
    if (!hand_) {
        hand_ = engine::GameObject::Create("HandGuide", &gameObject());
        auto* renderer = hand_->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(GameSkinSprite("hand_pointer"));
        renderer->SetSortingOrder(kHandOrder);
        hand_->SetActive(false);
    }
    return hand_;
}

void DragGuide::ShowDragGuide(engine::Vec3 begin, engine::Vec3 end, bool /*circleEnd*/) {
    showing_ = true;
    handGuide()->SetActive(true);
    // The previous loop has to end first, or two loops would pull the same hand towards different
    // points.
    StopLoop();
    loop_ = StartTask(Loop(begin, end), "DragGuide");
}

void DragGuide::HideDragGuide() {
    showing_ = false;
    StopLoop();
    handGuide()->SetActive(false);
}

void DragGuide::StopLoop() {
    if (loop_) StopTask(loop_);
    loop_ = 0;
    // The move runs in the tween runner, apart from the coroutine, so stopping the task alone
    // would leave the hand gliding.
    if (auto* runner = engine::TweenRunner::Current()) runner->KillById(DRAG_GUIDE_TWEEN_ID);
}

engine::Task DragGuide::Loop(engine::Vec3 begin, engine::Vec3 end) {
    for (;;) {
        handGuide()->transform().SetPosition(begin);
        if (!showing_) co_return;
        co_await engine::WaitSeconds{0.5};
        engine::Tween::Move(handGuide()->transform(), end, handGuideMoveTime).SetId(DRAG_GUIDE_TWEEN_ID);
        // The wait covers the move plus half a second of rest at the end; with the default 1.5
        // seconds a full round takes 2.5.
        co_await engine::WaitSeconds{handGuideMoveTime + 0.5};
    }
}

}  // namespace qm
