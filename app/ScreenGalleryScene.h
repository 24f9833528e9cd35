#pragma once

namespace engine {
class Engine;
}

namespace qm::app {

// "DGallery": opens the developer gallery screen through the screen manager.
void RegisterScreenGallery(engine::Engine& engine);

}  // namespace qm::app
