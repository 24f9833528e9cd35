#pragma once
#include <string>

namespace engine {
struct EngineConfig;
// Where the persistent data folder and the packed assets are.
class Paths {
public:
    explicit Paths(const EngineConfig& config);
    const std::string& PersistentData() const { return data_; }
    const std::string& Package() const { return package_; }

private:
    std::string data_;
    std::string package_;
};
}  // namespace engine
