#pragma once

namespace engine {
class Engine;
}

namespace qm::app {

// "DAds": the ads developer screen, opened through the screen manager once the developer
// services (and with them the ads manager and its hooks) are up.
void RegisterAdsDevScreen(engine::Engine& engine);

}  // namespace qm::app
