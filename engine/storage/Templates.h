#pragma once
#include <functional>
#include <map>
#include <string>

namespace engine {

class GameObject;

// Scene-object templates ("prefabs"): factories registered under resource paths.
class Templates {
public:
    using Factory = std::function<GameObject*(GameObject* parent)>;

    void Register(const std::string& path, Factory factory) { factories_[path] = std::move(factory); }
    bool Has(const std::string& path) const { return factories_.count(path) > 0; }
    void Clear() { factories_.clear(); }
    // Builds the template with its hooks deferred until it is whole. An unregistered path
    // gives nullptr, which callers probing for optional templates rely on.
    GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);

private:
    std::map<std::string, Factory> factories_;
};

}  // namespace engine
