#pragma once

namespace engine {
class Paths;
// Loads packed resources (texts, atlases, clips, records) by path.
class Resources {
public:
    explicit Resources(const Paths& paths) : paths_(paths) {}

private:
    [[maybe_unused]] const Paths& paths_;
};
}  // namespace engine
