#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/HiddenObjectData.h"
#include "data/StageData.h"
#include "game/StagePlayView.h"
#include "tests/data/DataFixture.h"

namespace qm::testing {

struct FixtureObject {
    std::string name;
    float x, y;
};

// A small stage 1_1 "kitchen": a 400 x 300 pixel picture (4 x 3 units) and 40 x 40 pixel
// objects, packed as the story's atlas and picture data; analytics running so that events and
// non-fatal reports land in the analytics file.
class PlayTest : public DataTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // cup and hat overlap (hat drawn on top), key and book lie apart; a fifth object when asked.
    static std::vector<FixtureObject> DefaultObjects();
    void WriteStage(const std::vector<FixtureObject>& objects, const std::string& picture = "kitchen",
                    int pictureWidth = 400, float maxZoom = -1, int pictureHeight = 300);
    StageData Stage(const std::string& picture = "kitchen") const;
    // Builds the view and plays the stage.
    StagePlayView& Open(const std::string& picture = "kitchen");

    // Taps the world point through the real input path.
    void TapWorld(float x, float y);
    void TapObject(const std::string& name);
    engine::Vec2 ObjectWorld(const std::string& name) const;
    // Runs until every found effect has ended.
    void SettleEffects();

    // Event and exception records of the analytics file, by name.
    std::vector<nlohmann::json> Records(const std::string& kind, const std::string& name) const;

    StagePlayView view_;
    std::vector<FixtureObject> objects_;
};

}  // namespace qm::testing
