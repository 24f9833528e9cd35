#pragma once
#include "engine/core/Component.h"

namespace engine {

// Marks the event system's object as taking its pointers and keys from the engine's Input.
// The event system does the dispatch; this holds the wheel and keyboard settings.
class StandaloneInputModule : public Component {
public:
    // Pixels a wheel step scrolls, passed to scroll handlers as scrollDelta.
    float scrollStep() const { return scrollStep_; }
    void SetScrollStep(float pixels) { scrollStep_ = pixels; }
    // Whether tab moves the focus to the next input field.
    bool tabNavigation() const { return tabNavigation_; }
    void SetTabNavigation(bool on) { tabNavigation_ = on; }

private:
    float scrollStep_ = 1;
    bool tabNavigation_ = true;
};

}  // namespace engine
