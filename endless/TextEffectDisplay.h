#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/render/Color.h"

namespace engine {
class Text;
}

namespace qm {

// A short floating text over the field ("Score: +55", "Time: -5s"): it rises, waits, fades
// and removes itself.
class TextEffectDisplay : public engine::Component {
public:
    static constexpr float kRiseSeconds = 0.3f;
    static constexpr float kHoldSeconds = 0.2f;
    static constexpr float kFadeSeconds = 0.35f;

    engine::Ref<engine::Text> text;
    engine::Color increaseColor{0.20f, 0.70f, 0.25f, 1};
    engine::Color decreaseColor{0.86f, 0.20f, 0.18f, 1};
    // How far it rises, in its parent's units (0.3 world units on screen).
    float rise = 30;

    void Show(const std::string& msg, bool isIncrease);

private:
    engine::Task Play();
};

}  // namespace qm
