#pragma once

namespace engine {
class Engine;
}

namespace qm::app {

// "DStories": brings up analytics, remote configuration and the texts as the boot will, opens
// story 7 as every start does, then loads the story list. The game starts here until the boot
// screen exists.
void RegisterStoryHome(engine::Engine& engine);

}  // namespace qm::app
