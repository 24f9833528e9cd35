#pragma once
#include <string>
#include <vector>

#include "tests/support/HeadlessTest.h"

namespace qm::testing {

struct StageRow {
    int storyId;
    int order;
    std::string pictureName;
};

// A packed assets folder of its own per test: a small content database (story 1 with four
// stages, story 2 with three, story 3 with two, story 4 without stages; stages inserted out
// of order), and helpers for atlases and text resources. Every data store starts afresh.
class DataTest : public engine::testing::HeadlessTest {
protected:
    void Configure(engine::EngineConfig& config) override;
    void SetUp() override;
    void TearDown() override;

    static std::vector<StageRow> DefaultStages();
    // Writes a content database file with StoryData rows 1..stories and the given stages.
    static void WriteDatabase(const std::string& file, int stories, const std::vector<StageRow>& stages);
    // Overwrites the page of the (story, order) index with garbage, as a damaged disk would:
    // the tables still read, every lookup by story and order fails.
    static void DamageStageIndex(const std::string& file);
    // An atlas "<path>.json" with one BMP page and a sprite per name, each width x height.
    void WriteAtlas(const std::string& path, const std::vector<std::string>& names, int width = 16, int height = 16);
    void WriteAsset(const std::string& path, const std::string& text);
    std::string AssetPath(const std::string& path) const { return (assets_.path() / path).string(); }
    std::string DataPath(const std::string& path) const { return (dataDir_.path() / path).string(); }
    // Reads the preference file from disk, as the next start would.
    std::string StoredPref(const std::string& key) const;
    // Throws the stores away so that the next use reads the stored state again.
    static void ResetStores();

    engine::testing::TempDir assets_;
};

}  // namespace qm::testing
