#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace qm {

// The tail of a tutorial bubble. PointAt moves the bubble (its RectTransform, on the same
// object) so that the tail's tip touches the middle of the target's top edge, and keeps it
// there every frame while the target moves (a scrolled list, a layout that settles late).
class BubbleTail : public engine::Component {
public:
    // The tip as a fraction of the bubble's rect, from its lower-left corner.
    engine::Vec2 tip{0.5f, 0};

    // Does nothing when the bubble or the target is not a UI element.
    void PointAt(engine::GameObject& target);
    void LateUpdate() override;

private:
    void Follow(const engine::GameObject& target);

    engine::Ref<engine::GameObject> target_;
};

}  // namespace qm
