#pragma once
#include <any>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "framework/Manager.h"
#include "game/GameFindSceneData.h"
#include "tests/data/DataFixture.h"

namespace qm {
class Controller;
}

namespace qm::testing {

// The story and stage lists over the data fixture's small content database (seven stories;
// stages only in stories 1 to 3), with the scene manager, the popups, a skin atlas holding the
// card frames and analytics running. "GameFind" is a stand-in that notes the stage it was given.
class StoryTest : public DataTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts over with a fresh engine and a data folder without progress or kept configuration,
    // for the next case of a table.
    void Restart();
    // Stores the progress record as a previous run would have left it.
    void StoreProgress(const std::string& userDataText);
    // A second of silence as a packed sound, so that music can start.
    void WriteSilentWav(const std::string& path);
    // Brings up remote configuration with these activated values (key -> text).
    void StartRemoteConfig(const nlohmann::json& values);

    // Loads a full screen and runs until it is shown and has started.
    template <typename T>
    T* Open(const std::string& scene, std::any data = {}) {
        Manager::Load(scene, std::move(data));
        return dynamic_cast<T*>(WaitForMain(scene));
    }
    Controller* WaitForMain(const std::string& scene);
    bool Settled();
    // Taps the middle of a button through the real input path.
    void TapOn(const engine::Button* button);
    // Event records of the analytics file with this name.
    std::vector<nlohmann::json> Events(const std::string& name) const;
    std::string TopScene() const;

    std::optional<GameFindSceneData> gameFindData_;
    // Whether SetUp registers the "GameFind" stand-in.
    bool withGameFind_ = true;
};

}  // namespace qm::testing
