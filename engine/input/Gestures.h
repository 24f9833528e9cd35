#pragma once

namespace engine {
class Input;
class World;

// Finger tracking and global gesture events (tap, finger update, finger up).
class Gestures {
public:
    Gestures(Input& input, World& world) : input_(input), world_(world) {}
    void Update() {}

private:
    [[maybe_unused]] Input& input_;
    [[maybe_unused]] World& world_;
};
}  // namespace engine
