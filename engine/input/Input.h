#pragma once
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

// Keys, pointer and raw touches of the current frame, fed by the platform or a script.
class Input {
public:
    Input() = default;
    // Queues an event; it takes effect at the next BeginFrame.
    void Feed(const InputEvent& e) { queue_.push_back(e); }
    void BeginFrame() { queue_.clear(); }
    void EndFrame() {}

private:
    std::vector<InputEvent> queue_;
};

}  // namespace engine
