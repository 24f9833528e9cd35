#pragma once

namespace engine {
// Audio device (SDL_mixer) or the silent backend, the mixer and the playing sources.
class AudioSystem {
public:
    explicit AudioSystem(bool useDevice) : useDevice_(useDevice) {}
    void Update() {}

private:
    [[maybe_unused]] bool useDevice_;
};
}  // namespace engine
