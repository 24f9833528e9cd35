#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace qm {

class UIAnim;

// Shows or hides a group of interface pieces together (the wanted entries while the shop is
// open).
class TranstionAnimtatonControl : public engine::Component {
public:
    static constexpr double kHideSeconds = 0.4;

    void AddObjectAnim(UIAnim& anim);
    // Hides every member, then after 0.4 s calls onEndHide.
    void Hide(std::function<void()> onEndHide = {});
    // Shows every member; the first carries onEndShow.
    void Show(std::function<void()> onEndShow = {});
    size_t count() const { return anims_.size(); }

private:
    engine::Task AfterHide(std::function<void()> onEndHide);
    engine::Task ShowAll(std::function<void()> onEndShow);

    std::vector<engine::Ref<UIAnim>> anims_;
};

}  // namespace qm
