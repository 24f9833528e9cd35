#include <gtest/gtest.h>

#include <set>

#include "engine/storage/Files.h"
#include "sdk/AdPictureDecoder.h"
#include "sdk/HouseAdIndex.h"
#include "tests/support/TempDir.h"
#include "tests/tools/BakeRuns.h"

namespace bake {
namespace {

// The baked house ads as the game reads them: the index through the game's own reader, every
// picture through the game's decoder.
TEST(HouseAdsBakeTest, EveryStoryAndTheEndlessModeGetThreeSizesAndTheIndexTheGameReads) {
    engine::testing::TempDir dir;
    testing::Bake(testing::QuickConfig(dir.path(), 2, {.stories = 2, .stagesPerStory = 1, .scale = 0.1, .seed = 3}));
    qm::sdk::HouseAdIndex index;
    std::string error;
    ASSERT_TRUE(qm::sdk::HouseAdIndex::Load(dir.str(), index, error)) << error;
    EXPECT_EQ(index.Promoted(), (std::vector<std::string>{"story_1", "story_2", "endless"}));
    EXPECT_EQ(index.fullscreen.size(), 9u);
    ASSERT_EQ(index.banner.size(), 1u);
    // Each size suits its own screen: phone, tall phone, tablet.
    for (const auto& promoted : index.Promoted()) {
        std::set<std::string> chosen;
        for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2400}, std::pair{1536, 2048}})
            chosen.insert(index.NearestFullscreen(promoted, w, h)->file);
        EXPECT_EQ(chosen.size(), 3u) << promoted;
    }
    auto entries = index.fullscreen;
    entries.push_back(index.banner.front());
    for (const auto& e : entries) {
        SCOPED_TRACE(e.file);
        auto file = engine::Files::ReadFile(dir.str() + "/" + e.file, 8 << 20);
        ASSERT_TRUE(file.ok()) << file.Describe();
        auto decoded = qm::sdk::AdPictureDecoder::DecodePng(file.bytes);
        ASSERT_TRUE(decoded.picture) << decoded.error;
        EXPECT_EQ(decoded.picture->width, e.width);
        EXPECT_EQ(decoded.picture->height, e.height);
        // A painted picture, not a flat fill: many colours, and opaque everywhere.
        std::set<uint32_t> colours;
        bool opaque = true;
        const auto& px = decoded.picture->rgba;
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            colours.insert(uint32_t{px[i]} << 16 | uint32_t{px[i + 1]} << 8 | px[i + 2]);
            opaque = opaque && px[i + 3] == 255;
        }
        EXPECT_GT(colours.size(), 100u);
        EXPECT_TRUE(opaque);
    }
}

}  // namespace
}  // namespace bake
