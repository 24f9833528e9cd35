/*
 * Runs the hide or show animations of a registered group of UIAnim pieces and reports back through
 * one callback. Hiding starts the pieces at once and waits a fixed time, while showing hands the
 * callback to a piece.
 */
#include "game/TranstionAnimtatonControl.h"

#include "engine/core/GameObject.h"
#include "framework/UIAnim.h"

namespace qm {

void TranstionAnimtatonControl::AddObjectAnim(UIAnim& anim) { anims_.emplace_back(&anim); }

void TranstionAnimtatonControl::Hide(std::function<void()> onEndHide) {
    for (auto& anim : anims_)
        if (auto* a = anim.get()) a->Hide();
    StartTask(AfterHide(std::move(onEndHide)), "GroupHide");
}

engine::Task TranstionAnimtatonControl::AfterHide(std::function<void()> onEndHide) {
    co_await engine::WaitSeconds{kHideSeconds};
    if (onEndHide) onEndHide();
}

void TranstionAnimtatonControl::Show(std::function<void()> onEndShow) {
    StartTask(ShowAll(std::move(onEndShow)), "GroupShow");
}

engine::Task TranstionAnimtatonControl::ShowAll(std::function<void()> onEndShow) {
    bool first = true;
    for (auto& anim : anims_) {
        auto* a = anim.get();
        if (!a) continue;
        a->Show(false, first ? std::move(onEndShow) : UIAnim::Callback{});
        first = false;
    }
    // No live piece is left to carry the callback, so it runs here.
    if (first && onEndShow) onEndShow();
    co_await engine::NextFrame{};
}

}  // namespace qm
