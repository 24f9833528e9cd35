/*
 * Turns clock readings into frame lengths and adds each to two running times: real time as it
 * passed, game time capped and scaled.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

SystemClock::SystemClock() : last_(std::chrono::steady_clock::now()) {}

double SystemClock::NextDelta() {
    auto now = std::chrono::steady_clock::now();
    double d = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    if (first_) {
        first_ = false;
        return 1.0 / 60.0;
    }
    return d;
}

void Time::Advance(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    ++frameCount_;
    realtime_ += realDelta;
    unscaledDelta_ = static_cast<float>(realDelta);
    // The cap applies before the scale: at cap 0.5 and scale 2, a 3 s stall adds 1 s of game time.
    float capped = std::min(unscaledDelta_, maxDelta_);
    deltaTime_ = capped * timeScale_;
    time_ += deltaTime_;
}

}  // namespace engine
