#pragma once

namespace engine {
class Time;
// Runs every live tween and sequence once per frame.
class TweenRunner {
public:
    explicit TweenRunner(Time& time) : time_(time) {}
    void Update() {}

private:
    [[maybe_unused]] Time& time_;
};
}  // namespace engine
