#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}

namespace qm {

// The cross shown where a wrong tap landed, with a bar that empties over its duration; when
// it is empty the mark calls back (the find rules end the cooldown) and removes itself.
class WrongMark : public engine::Component {
public:
    static constexpr float kDefaultDuration = 1.5f;
    float duration = kDefaultDuration;

    // A mark at a world point under parent, drawn above the picture.
    static WrongMark* Create(engine::Vec3 worldPoint, int sortingOrder, engine::GameObject* parent = nullptr);

    void Show(std::function<void()> onEnd);
    // 1 = full, 0 = empty.
    float countdownFill() const { return fill_; }

private:
    void EnsureParts();
    void SetFill(float fill);
    engine::Task Countdown();

    engine::SpriteRenderer* bar_ = nullptr;
    std::function<void()> onEnd_;
    float fill_ = 1;
    float barWidth_ = 1;
};

}  // namespace qm
