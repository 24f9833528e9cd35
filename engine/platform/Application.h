#pragma once

namespace engine {
class World;
// Application-level operations: quit, pause and resume, URLs, vibration, clipboard.
class Application {
public:
    explicit Application(World& world) : world_(world) {}
    bool isPlaying() const { return true; }

private:
    [[maybe_unused]] World& world_;
};
}  // namespace engine
