#pragma once
#include <string>

namespace engine {
class Engine;
}

namespace qm::app {

// The scene that --stage opens first: once the services are up it loads "GameFind" for the
// stage, locked or not.
class StageEntry {
public:
    static constexpr const char* kSceneName = "DStageEntry";
    // Registers the entry scene for the stage; "" (ok) or the one-line error when the content
    // database has no such stage.
    static std::string Register(engine::Engine& engine, int storyId, int orderInStory);
};

}  // namespace qm::app
