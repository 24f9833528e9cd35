#pragma once
#include <string>

namespace qm {

// What every screen answers to: the fixed name of its scene.
class IController {
  public:
    virtual ~IController() = default;
    virtual std::string SceneName() const = 0;
};

}  // namespace qm
