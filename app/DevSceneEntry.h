#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace qm::app {

// Sits in the entry scene of a developer screen: brings up analytics, remote configuration, the
// ads manager with the game's ad hooks and the resume ad, and starts the localisation install,
// as the game's boot does, and runs `open` once texts can be looked up.
class DevSceneEntry : public engine::Component {
  public:
    std::function<void()> open;
    void Start() override;

    // For a game screen named on the command line: an entry object that loads the screen
    // through the screen manager once the services are up.
    static void OpenScreen(const std::string& sceneName);
};

}  // namespace qm::app
